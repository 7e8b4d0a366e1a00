/*
 * Shows one design object as form fields and offers the object those fields describe as an edit.
 * showSelection() fills the fields and keeps a copy of the object; a change by the user runs
 * offerEdit(), which lays the fields over that copy and emits it. The design is not touched here:
 * the receiver decides, then calls showSelection() again with what holds. Filling the fields fires
 * their signals too, so offerEdit() stays silent until the filling is done.
 */
#include "designer/ObjectPanel.h"

#include "label/LabelFields.h"
#include "ui/FormKit.h"
#include "ui/LengthBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Colours offered by name; any other is typed as #rrggbb.
const std::pair<const char *, QRgb> namedColors[] = {{"Hitam", 0xff000000},  {"Putih", 0xffffffff}, {"Merah", 0xffc62828},
                                                     {"Biru", 0xff1565c0},   {"Hijau", 0xff2e7d32}, {"Kuning", 0xfff9a825},
                                                     {"Abu-abu", 0xff9e9e9e}};

// Each entry carries its colour as "#rrggbb" in the item data, which showColor() and colorOf()
// both rely on. The "no fill" entry, offered only for fills, carries an empty text instead.
QComboBox *colorBox(bool withNone)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    // A typed colour is used but does not become a new entry in the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (withNone)
        box->addItem(QStringLiteral("Tanpa isi"), QString());
    for (const auto &[name, rgb] : namedColors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgba(rgb));
        box->addItem(QIcon(swatch), QString::fromUtf8(name), QColor::fromRgba(rgb).name());
    }
    return box;
}

void showColor(QComboBox *box, const QColor &color)
{
    // The lookup is by data, not by name: red 0xffc62828 becomes "#c62828" and finds "Merah". An
    // invalid colour looks for the empty text and so finds "Tanpa isi" in a box that has it.
    const int index =
        box->findData(color.isValid() ? color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString());
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(color.name());
}

// The colour a box shows: a named one, or what was typed; invalid for "no fill" or nonsense.
QColor colorOf(const QComboBox *box)
{
    // Goes by the text and not by the current index, because typing leaves the index on the entry
    // chosen before. "Tanpa isi" yields its empty data and thus an invalid colour.
    const int index = box->findText(box->currentText());
    if (index >= 0)
        return QColor(box->itemData(index).toString());
    // Not one of the names, so the text itself is read as a colour, such as "#1565c0".
    return QColor(box->currentText().trimmed());
}

QCheckBox *checkBox(const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setAccessibleName(text);
    return box;
}

} // namespace

// Creates the fields, lays them out in rows and connects them last, so the setup itself offers
// nothing.
ObjectPanel::ObjectPanel(QWidget *parent) : QGroupBox(QStringLiteral("Objek terpilih"), parent)
{
    using FormKit::addRow;
    auto *form = new QFormLayout(this);
    m_selectionText = new QLabel;
    m_selectionText->setObjectName(QStringLiteral("selectionText"));
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("objectText"));
    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("objectField"));
    // One list serves text and picture objects alike; whoever receives fieldPicked decides whether
    // the choice suits the object.
    m_field->addItems(LabelFields::textFieldNames() << LabelFields::pictureFieldName());
    m_fieldsUsed = new QLabel;
    m_fieldsUsed->setObjectName(QStringLiteral("fieldsUsed"));
    m_font = new QFontComboBox;
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(1, 200);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    // A typed number counts once it is finished: typing 12 gives one edit, not one for 1 and
    // another for 12.
    m_fontSize->setKeyboardTracking(false);
    m_bold = checkBox(QStringLiteral("Tebal"));
    m_italic = checkBox(QStringLiteral("Miring"));
    auto *style = new QHBoxLayout;
    style->addWidget(m_bold);
    style->addWidget(m_italic);
    m_align = new QComboBox;
    // The order of the entries here and in the next box is fixed: showSelection() and offerEdit()
    // translate positions 0, 1 and 2 to alignment flags and back.
    m_align->addItems({QStringLiteral("Kiri"), QStringLiteral("Tengah"), QStringLiteral("Kanan")});
    m_valign = new QComboBox;
    m_valign->addItems({QStringLiteral("Atas"), QStringLiteral("Tengah"), QStringLiteral("Bawah")});
    // A spin box clamps what it is given, and offerEdit() reads all four boxes back, so an object
    // outside these ranges would be moved or resized by an unrelated edit. Widths and heights may
    // be negative as well.
    m_x = new LengthBox(-2000, 2000);
    m_y = new LengthBox(-2000, 2000);
    m_w = new LengthBox(-2000, 2000);
    m_h = new LengthBox(-2000, 2000);
    m_lineWidth = new LengthBox(0, 20);
    m_rotation = new QLabel;
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_symbology = new QComboBox;
    m_symbology->setObjectName(QStringLiteral("symbology"));
    // The symbology is kept as item data, so the order of the list carries no meaning.
    for (const Symbology s : Symbologies::all())
        m_symbology->addItem(QString::fromLatin1(Symbologies::of(s).title), int(s));
    m_showValue = checkBox(QStringLiteral("Tampilkan nilai"));
    m_color = colorBox(false);
    m_color->setObjectName(QStringLiteral("color"));
    m_fill = colorBox(true);
    m_fill->setObjectName(QStringLiteral("fill"));
    form->addRow(m_selectionText);
    addRow(form, QStringLiteral("Teks"), m_text);
    addRow(form, QStringLiteral("Kolom data"), m_field);
    form->addRow(QStringLiteral("Kolom dipakai"), m_fieldsUsed);
    addRow(form, QStringLiteral("Huruf"), m_font);
    addRow(form, QStringLiteral("Ukuran"), m_fontSize);
    form->addRow(QString(), style);
    addRow(form, QStringLiteral("Rata"), m_align);
    addRow(form, QStringLiteral("Rata tegak"), m_valign);
    addRow(form, QStringLiteral("Kiri"), m_x);
    addRow(form, QStringLiteral("Atas"), m_y);
    addRow(form, QStringLiteral("Lebar"), m_w);
    addRow(form, QStringLiteral("Tinggi"), m_h);
    addRow(form, QStringLiteral("Tebal garis"), m_lineWidth);
    addRow(form, QStringLiteral("Warna"), m_color);
    addRow(form, QStringLiteral("Isi"), m_fill);
    addRow(form, QStringLiteral("Jenis kode"), m_symbology);
    form->addRow(QString(), m_showValue);
    form->addRow(QStringLiteral("Putaran"), m_rotation);

    // Offered when the entry is finished with Enter or by leaving the field, not on each key.
    connect(m_text, &QLineEdit::editingFinished, this, &ObjectPanel::offerEdit);
    // The field box does not go through offerEdit(): a field has to be worked into the object's
    // text or set on a picture, which the receiver does.
    connect(m_field, &QComboBox::activated, this, [this](int index) { emit fieldPicked(m_field->itemText(index)); });
    // Unlike activated, the signals currentFontChanged, toggled and valueChanged also come when
    // the program sets a value, which is why offerEdit() needs its guard.
    connect(m_font, &QFontComboBox::currentFontChanged, this, &ObjectPanel::offerEdit);
    for (QComboBox *box : {m_align, m_valign})
        connect(box, &QComboBox::activated, this, &ObjectPanel::offerEdit);
    for (QCheckBox *box : {m_bold, m_italic, m_showValue})
        connect(box, &QCheckBox::toggled, this, &ObjectPanel::offerEdit);
    connect(m_symbology, &QComboBox::activated, this, &ObjectPanel::offerEdit);
    // A colour can be picked from the list or typed, and each way has its own signal.
    for (QComboBox *box : {m_color, m_fill}) {
        connect(box, &QComboBox::activated, this, &ObjectPanel::offerEdit);
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, &ObjectPanel::offerEdit);
    }
    for (QDoubleSpinBox *box : {m_fontSize, m_x, m_y, m_w, m_h, m_lineWidth})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ObjectPanel::offerEdit);
}

QString ObjectPanel::fieldsShown() const
{
    return m_fieldsUsed->text();
}

// The pointer is null unless exactly one object is selected; the count then only serves the
// message.
void ObjectPanel::showSelection(qsizetype count, const DesignObject *single)
{
    m_selectionText->setText(count == 0       ? QStringLiteral("Tidak ada objek terpilih")
                                 : count == 1 ? QString()
                                              : QStringLiteral("%1 objek terpilih").arg(count));
    m_selectionText->setVisible(count != 1);
    // Opens or closes everything at once, the row labels included; the cast skips children that
    // are not widgets, such as the layout. It must come before the lines below, which close again
    // what the object's kind does not have.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w != m_selectionText)
            w->setEnabled(single);
    // From here until the copy is stored at the end, offerEdit() has nothing to offer. Without a
    // single object it stays that way, and the closed fields keep their last values.
    m_shown.reset();
    if (!single)
        return;
    // The setters below fire signals while the fields are half filled. An edit offered then would
    // mix, say, the new object's left edge with the previous one's width.
    m_showing = true;
    const DesignObject &o = *single;
    const bool text = o.kind == DesignObjectKind::Text;
    const bool barcode = o.kind == DesignObjectKind::Barcode;
    const bool shape = o.kind == DesignObjectKind::Frame || o.kind == DesignObjectKind::Ellipse;
    m_text->setText(o.text);
    m_text->setEnabled(text || barcode);
    const QStringList used = text || barcode ? LabelFields::fieldsUsed(o.text) : QStringList();
    // A text may use several fields, but the box can show only one, so it shows the first: QRCODE
    // for "QRCODE, INFO1". With none used, value(0) is empty and the box shows no entry.
    const QString shownField = o.kind == DesignObjectKind::Picture ? o.field : used.value(0);
    m_field->setCurrentIndex(shownField.isEmpty() ? -1 : m_field->findText(shownField, Qt::MatchFixedString));
    m_field->setEnabled(text || barcode || o.kind == DesignObjectKind::Picture);
    m_fieldsUsed->setText(text || barcode ? (used.isEmpty() ? QStringLiteral("(tidak ada)") : used.join(QStringLiteral(", ")))
                                          : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{m_font, m_fontSize, m_bold, m_italic, m_align, m_valign})
        w->setEnabled(text);
    m_font->setCurrentFont(QFont(o.fontFamily));
    m_fontSize->setValue(o.fontSize);
    m_bold->setChecked(o.bold);
    m_italic->setChecked(o.italic);
    // The centre flag is tested first, then right; anything else counts as left. AlignRight with
    // AlignVCenter gives 2 here and 1 in the box below.
    m_align->setCurrentIndex(o.alignment & Qt::AlignHCenter ? 1 : o.alignment & Qt::AlignRight ? 2 : 0);
    m_valign->setCurrentIndex(o.alignment & Qt::AlignVCenter ? 1 : o.alignment & Qt::AlignBottom ? 2 : 0);
    m_x->setValue(o.rect.x());
    m_y->setValue(o.rect.y());
    m_w->setValue(o.rect.width());
    m_h->setValue(o.rect.height());
    m_lineWidth->setValue(o.lineWidth);
    m_lineWidth->setEnabled(o.kind == DesignObjectKind::Line || shape);
    showColor(m_color, o.color);
    m_color->setEnabled(text || shape || o.kind == DesignObjectKind::Line);
    showColor(m_fill, o.fill);
    m_fill->setEnabled(shape);
    m_symbology->setCurrentIndex(m_symbology->findData(int(o.symbology)));
    m_symbology->setEnabled(barcode);
    m_showValue->setChecked(o.showValue);
    m_showValue->setEnabled(barcode);
    m_rotation->setText(QStringLiteral("%1°").arg(o.rotation));
    // Copied last, when the fields agree with the object. The caller's pointer is not needed after
    // this.
    m_shown = o;
    m_showing = false;
}

void ObjectPanel::offerEdit()
{
    if (m_showing || !m_shown)
        return;
    // Starting from the copy carries over what has no editable field here, such as the rotation
    // and a picture's field.
    DesignObject o = *m_shown;
    // These fields are filled for other kinds too, but closed; they are read back only for the
    // kind they belong to.
    if (o.kind == DesignObjectKind::Text) {
        o.text = m_text->text();
        o.fontFamily = m_font->currentFont().family();
        o.fontSize = m_fontSize->value();
        o.bold = m_bold->isChecked();
        o.italic = m_italic->isChecked();
        // Both tables follow the order of the entries in the boxes: positions 2 and 1 give
        // AlignRight with AlignVCenter.
        const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        o.alignment = across[m_align->currentIndex()] | down[m_valign->currentIndex()];
    }
    if (o.kind == DesignObjectKind::Barcode) {
        o.text = m_text->text();
        o.symbology = Symbology(m_symbology->currentData().toInt());
        o.showValue = m_showValue->isChecked();
    }
    // Text that is no colour leaves the object's colour as it was. For the fill below an invalid
    // colour has a meaning of its own, no fill, so it is taken as it comes.
    if (const QColor c = colorOf(m_color); c.isValid())
        o.color = c;
    if (o.kind == DesignObjectKind::Frame || o.kind == DesignObjectKind::Ellipse)
        o.fill = colorOf(m_fill);
    o.rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    o.lineWidth = m_lineWidth->value();
    // m_shown is left alone, as the edit may be refused. The object sent is a local copy, so the
    // receiver can call showSelection() while the signal is still running.
    emit edited(o);
}
