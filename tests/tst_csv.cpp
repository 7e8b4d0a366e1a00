/*
 * Checks both directions of the CSV code: bytes that become a grid of rows, and label records that
 * become lines and then a file. Most tests are driven by tables: a slot ending in _data fills the
 * rows, and QTest calls the slot without that ending once for each row. Parsing runs on bytes in
 * memory or on a file in a fresh WorkingFolder, and compareGrid then checks the cells and the
 * counts together. Tests of failures run the call inside errorOf and compare the message, so an
 * empty message stands for success. exportReadsBackWhole joins the two halves by writing records
 * and reading them back.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "store/CsvReader.h"
#include "store/CsvWriter.h"
#include "store/LineBuffer.h"
#include "tests/support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace TestFiles;

using Rows = QList<QStringList>;

namespace {

// Byte literals may hold zero bytes.
template <size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the zero that ends every literal, so N - 1 is the length of the text itself.
    // bytes("t\0") has N = 3 and gives two bytes; a length taken by searching for the first zero
    // would stop after one.
    return QByteArray(text, qsizetype(N - 1));
}

// Each row comes out with just the fields its line holds. Short lines are not padded to the widest
// one, so the expected rows can be as ragged as the input.
Rows rowsOf(const CsvGrid &grid)
{
    Rows rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows << grid.fields(row);
    return rows;
}

// Checks the counts as well as the cells, and derives them from the expected rows. For {"a"},
// {"b", "c", "d"}, {"e", "f"} the grid must have 3 columns and 2 data rows, as the title row is
// not data. A failed QCOMPARE leaves only this helper; the calling test goes on.
void compareGrid(const CsvGrid &grid, const Rows &expected)
{
    QCOMPARE(rowsOf(grid), expected);
    qsizetype widest = 0;
    for (const QStringList &row : expected)
        widest = std::max(widest, row.size());
    QCOMPARE(grid.columnCount(), int(widest));
    // An empty file has no title row to take off, so 0 - 1 is raised to 0.
    QCOMPARE(grid.dataRowCount(), std::max(0, int(expected.size()) - 1));
}

// Gives the message of the AppError the action throws, or an empty string when it throws none.
// Other exceptions are not caught and go on to the caller.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

// Runs a program with input on stdin; returns its stdout, or fails the test.
QByteArray runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closing stdin tells the program that its input is complete. The script and iconv read to the
    // end of input, and without this they and the wait below, which has no time limit, would never
    // finish.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning() << program << "failed:" << process.readAllStandardError();
    // A nonzero exit code gives an empty array, which a caller can check; what the program wrote
    // to stderr is then in the test log.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// Values go to the columns by position: in {"A001", "2", "Box 1"} the third is set as
// LabelColumn(2), which is exported as INFO1. Columns past the end of the list are not set, and
// std::nullopt marks one without a value.
LabelRecord record(const QList<TextValue> &values)
{
    LabelRecord r;
    for (int i = 0; i < values.size(); ++i)
        r.setValue(LabelColumn(i), values[i]);
    return r;
}

} // namespace

// QTest finds the tests as private slots and runs them in the order declared here. A _data slot
// must keep the name of its test plus that ending, or the test runs without its table.
class TestCsv : public QObject
{
    Q_OBJECT
private slots:
    void readerRules_data();
    void readerRules();
    void utf16AndMarkedFiles_data();
    void utf16AndMarkedFiles();
    void windows1252Files_data();
    void windows1252Files();
    void rowsKnowTheirLines();
    void fileWrittenByPythonCsvModule();
    void cellAccess_data();
    void cellAccess();
    void unreadableFile_data();
    void unreadableFile();
    void writerField_data();
    void writerField();
    void writerLines();
    void exportReadsBackWhole();
    void lineBufferFileBytes();
    void lineBufferCreateError_data();
    void lineBufferCreateError();
};

// Each row holds one rule of the parser as the bytes of a whole file and the rows they must give.
// Cells are compared exactly, blanks and line ends included.
void TestCsv::readerRules_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Rows>("expected");

    QTest::newRow("LF lines") << bytes("NO.,KODE\n1,A\n2,B\n") << Rows{{"NO.", "KODE"}, {"1", "A"}, {"2", "B"}};
    QTest::newRow("CR LF, LF, CR; last line without end") << bytes("t\r\na\nb\rc") << Rows{{"t"}, {"a"}, {"b"}, {"c"}};
    // The three line ends before t make no rows, so t is still the title row, and the run of line
    // ends after it adds none either.
    QTest::newRow("empty lines skipped") << bytes("\n\r\n\rt\n\n\r\na\r\r\n") << Rows{{"t"}, {"a"}};
    QTest::newRow("blank-only lines kept") << bytes("t\n \n\t\n") << Rows{{"t"}, {" "}, {"\t"}};
    QTest::newRow("empty file") << QByteArray() << Rows{};
    QTest::newRow("only line ends") << bytes("\r\n\n\r") << Rows{};
    QTest::newRow("titles only") << bytes("NO.,KODE\r\n") << Rows{{"NO.", "KODE"}};
    QTest::newRow("widest line sets the columns") << bytes("a\nb,c,d\ne,f") << Rows{{"a"}, {"b", "c", "d"}, {"e", "f"}};
    // A quote opens a quoted field only as the first character after any blanks. Here a letter
    // comes first in each field, so the quotes are text and the blanks around the values are kept.
    QTest::newRow("unquoted keeps blanks and quotes")
        << bytes("t\n a b , c\"d\" ,x\",  x\"y\" \n") << Rows{{"t"}, {" a b ", " c\"d\" ", "x\"", "  x\"y\" "}};
    QTest::newRow("blanks around quoted dropped")
        << bytes("t\n  \"a b\"  ,\t\"c\"\t, \"d\" \n") << Rows{{"t"}, {"a b", "c", "d"}};
    // In the last field the outer two quotes enclose the value and the two between them stand for
    // one quote.
    QTest::newRow("doubled quotes") << bytes("t\n\"Box \"\"A\"\"\",\"\"\"\"\n") << Rows{{"t"}, {"Box \"A\"", "\""}};
    QTest::newRow("commas and line ends inside quotes")
        << bytes("t\n\"a,b\r\nc\rd\ne\",f\n") << Rows{{"t"}, {"a,b\r\nc\rd\ne", "f"}};
    // A quote closes its field only when, after any blanks, a comma, a line end or the end of the
    // file follows. In "ab"c" the second quote is followed by c and stays in the value; the third
    // one closes it.
    QTest::newRow("quote before other text belongs to the value")
        << bytes("t\n\"ab\"c\",\"ab\" c\" ,d\n") << Rows{{"t"}, {"ab\"c", "ab\" c", "d"}};
    QTest::newRow("empty quoted fields") << bytes("t\n\"\",\"\"\n") << Rows{{"t"}, {"", ""}};
    QTest::newRow("quoted field closed by end of file") << bytes("t\n\"a\"  ") << Rows{{"t"}, {"a"}};
    // The quote before e has text after it, so it closes nothing. The field then runs to the end
    // of the file and takes commas, line ends and the empty line with it.
    QTest::newRow("unclosed quote takes the rest") << bytes("t\na,\"b,c\nd\"e,f\n\ng") << Rows{{"t"}, {"a", "b,c\nd\"e,f\n\ng"}};
    QTest::newRow("doubled quote at end is not a closing one") << bytes("t\n\"a\"\"") << Rows{{"t"}, {"a\""}};
    // A comma before a line end opens one more, empty field, so the line with a lone comma has
    // two. The two rows after this one show the difference at the end of the file: a,b, gives two
    // fields and a lone comma gives one.
    QTest::newRow("comma before line end adds a field")
        << bytes("t\na,\nb,\r\n\"c\" ,\r,\n") << Rows{{"t"}, {"a", ""}, {"b", ""}, {"c", ""}, {"", ""}};
    QTest::newRow("comma ending the file adds none") << bytes("t\na,b,") << Rows{{"t"}, {"a", "b"}};
    QTest::newRow("lone comma ending the file") << bytes("t\n,") << Rows{{"t"}, {""}};
    // The title line decides the separator for the whole file: with a semicolon and no comma
    // outside quotes, fields split at semicolons. Commas are then plain text, so 2,5 is one value.
    // The empty line at the top is not taken for the title line.
    QTest::newRow("semicolon titles: fields split at semicolons")
        << bytes("\r\nNO.;KODE;JML\r\n1;\"A;1\";2,5\r\n2;B,C;\n")
        << Rows{{"NO.", "KODE", "JML"}, {"1", "A;1", "2,5"}, {"2", "B,C", ""}};
    QTest::newRow("comma only inside quoted titles: semicolons")
        << bytes("\"NO,\" ; \"KODE\"\"x\"\"\"\n1;2,5\n") << Rows{{"NO,", "KODE\"x\""}, {"1", "2,5"}};
    QTest::newRow("a comma in the titles keeps commas") << bytes("a;b,c\n1;2,3\n") << Rows{{"a;b", "c"}, {"1;2", "3"}};
    QTest::newRow("a comma after a quoted title keeps commas") << bytes("\"a;b\",c\n1;2,3\n") << Rows{{"a;b", "c"}, {"1;2", "3"}};
    QTest::newRow("semicolon only in a later line keeps commas") << bytes("t\na;b\n") << Rows{{"t"}, {"a;b"}};
    const QString mark(QChar(0xFEFF)); // not from a literal: QString drops a leading mark there
    // The literals are split after the mark because a hex escape runs on over every hex digit that
    // follows: \xBF directly before 1 would be read as the single escape \xBF1.
    QTest::newRow("UTF-8 mark skipped once, later marks are text") << bytes("\xEF\xBB\xBF"
                                                                            "t,u\n\xEF\xBB\xBF"
                                                                            "1,\"\xEF\xBB\xBF"
                                                                            "2\"")
                                                                   << Rows{{"t", "u"}, {mark + "1", mark + "2"}};
    // The first two bytes choose little-endian UTF-16 and are skipped. The same two bytes again
    // are then an ordinary character of the first field.
    QTest::newRow("UTF-16 second mark is text") << bytes("\xFF\xFE\xFF\xFE"
                                                         "t\0")
                                                << Rows{{mark + "t"}};
    // C3 must be followed by a continuation byte in UTF-8, and a comma is none. The whole file is
    // then read as Windows-1252, where C3 is U+00C3.
    QTest::newRow("broken UTF-8 makes the file Windows-1252") << bytes("t\n\xC3,b") << Rows{{"t"}, {"\u00C3", "b"}};
    QTest::newRow("UTF-8 mark before empty lines") << bytes("\xEF\xBB\xBF\r\n\r\nt") << Rows{{"t"}};
    QTest::newRow("UTF-8 text") << bytes("t\n\xC3\x84\xE2\x82\xAC,\xF0\x9F\x98\x80") << Rows{{"t"}, {"Ä€", "😀"}};
    // Without a mark, a zero among the first two bytes decides: zero second means little-endian,
    // zero first means big-endian. With both zero, as in the last row of this table, the file
    // stays UTF-8 and the zeros are kept as characters.
    QTest::newRow("UTF-16 LE by zero second byte") << bytes("t\0\n\0a\0,\0b\0") << Rows{{"t"}, {"a", "b"}};
    QTest::newRow("UTF-16 BE by zero first byte") << bytes("\0t\0\n\0a\0,\0b") << Rows{{"t"}, {"a", "b"}};
    // After the mark, a and the comma take two bytes each, which leaves b alone. Half a unit
    // cannot be decoded, so it shows as U+FFFD and is not dropped.
    QTest::newRow("UTF-16 odd last byte kept as a replacement") << bytes("\xFF\xFE"
                                                                         "a\0,\0b")
                                                                << Rows{{"a", "\uFFFD"}};
    QTest::newRow("UTF-16 mark alone") << bytes("\xFF\xFE") << Rows{};
    QTest::newRow("two zero bytes stay UTF-8") << bytes("\0\0a,b") << Rows{{QString::fromUtf8(bytes("\0\0a")), "b"}};
}

void TestCsv::readerRules()
{
    QFETCH(QByteArray, input);
    QFETCH(Rows, expected);
    compareGrid(CsvReader::parse(input), expected);
}

void TestCsv::utf16AndMarkedFiles_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-16 LE with mark") << "UTF-16LE" << bytes("\xFF\xFE");
    QTest::newRow("UTF-16 BE with mark") << "UTF-16BE" << bytes("\xFE\xFF");
    QTest::newRow("UTF-16 LE without mark") << "UTF-16LE" << QByteArray();
    QTest::newRow("UTF-16 BE without mark") << "UTF-16BE" << QByteArray();
    // Asked for plain UTF-16, iconv writes a mark of its own, so the test adds none. The LE and BE
    // names give text without a mark.
    QTest::newRow("UTF-16 as iconv marks it") << "UTF-16" << QByteArray();
    QTest::newRow("UTF-8 with mark") << "UTF-8" << bytes("\xEF\xBB\xBF");
}

void TestCsv::utf16AndMarkedFiles()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, mark);
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("iconv is not installed");
    // Holds the awkward parts in one text: an empty line, a comma inside quotes, and a character
    // above U+FFFF, which takes two units in UTF-16. The literal is split after \x84 so that the
    // digits of 001 do not run into the escape.
    const QByteArray text("NO.,KODE,JML\r\n1,\xC3\x84"
                          "001,2\r\n\r\n2,\"Jl. Merdeka, 5\",\xE2\x82\xAC \xF0\x9F\x98\x80\n");
    const QByteArray converted =
        runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding}, text);
    // Stops here when iconv failed, so that the comparison below does not blame the reader for an
    // empty file.
    QVERIFY(!converted.isEmpty());

    WorkingFolder folder;
    const QString path = folder.file(QStringLiteral("labels.csv"));
    write(path, mark + converted);
    compareGrid(CsvReader::readFile(path), Rows{{"NO.", "KODE", "JML"}, {"1", "Ä001", "2"}, {"2", "Jl. Merdeka, 5", "€ 😀"}});
}

void TestCsv::windows1252Files_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<int>("windows1252Line"); // 0: read as UTF-8 or UTF-16
    QTest::newRow("Café from a Windows spreadsheet")
        << bytes("NO.,KODE,INFO1\r\n1,Caf\xE9,\x80 5\x96\x9Cuvre\r\n")
        << Rows{{"NO.", "KODE", "INFO1"}, {"1", "Caf\u00E9", "\u20AC 5\u2013\u0153uvre"}} << 2;
    QTest::newRow("a byte Windows-1252 leaves free stays its control") << bytes("t\n\x81") << Rows{{"t"}, {"\u0081"}} << 2;
    // One byte that is not UTF-8 makes the whole file Windows-1252, UTF-8 before it too.
    QTest::newRow("UTF-8 with a stray byte on line 3")
        << bytes("t\n\xC3\x84\n\xE9") << Rows{{"t"}, {"\u00C3\u201E"}, {"\u00E9"}} << 3;
    // The next rows follow the bit pattern of UTF-8 but break its rules: C0 AF spells a slash in
    // two bytes, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last
    // code point. The longest legal form, F4 8F BF BF, is tested further down.
    QTest::newRow("overlong form") << bytes("\xC0\xAF") << Rows{{"\u00C0\u00AF"}} << 1;
    QTest::newRow("surrogate") << bytes("\xED\xA0\x80") << Rows{{"\u00ED\u00A0\u20AC"}} << 1;
    QTest::newRow("above U+10FFFF") << bytes("\xF4\x90\x80\x80") << Rows{{"\u00F4\u0090\u20AC\u20AC"}} << 1;
    QTest::newRow("cut at the end") << bytes("ok\n\xE2\x82") << Rows{{"ok"}, {"\u00E2\u201A"}} << 2;
    QTest::newRow("UTF-8 of every length") << bytes("\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF")
                                           << Rows{{"Ä€😀\U0010FFFF"}} << 0;
    // The mark settles the encoding first. E9 00 would not be valid UTF-8, yet it must not lead to
    // Windows-1252.
    QTest::newRow("UTF-16 is never Windows-1252") << bytes("\xFF\xFE\xE9\0") << Rows{{"\u00E9"}} << 0;
}

void TestCsv::windows1252Files()
{
    QFETCH(QByteArray, input);
    QFETCH(Rows, expected);
    QFETCH(int, windows1252Line);
    const CsvGrid grid = CsvReader::parse(input);
    compareGrid(grid, expected);
    QCOMPARE(grid.windows1252Line(), windows1252Line);
}

// Errors name a row by its line in the file: empty lines and line ends inside quotes count.
void TestCsv::rowsKnowTheirLines()
{
    const CsvGrid grid = CsvReader::parse(bytes("t\n\n1,\"a\r\nb\"\r\n2,c\r\r3,\"\n\"\n\"x"));
    QCOMPARE(grid.rowCount(), 5);
    const QList<int> lines{1, 3, 5, 7, 9};
    for (int row = 0; row < grid.rowCount(); ++row)
        QCOMPARE(grid.lineOf(row), lines[row]);
}

void TestCsv::fileWrittenByPythonCsvModule()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    // Written by another program, these rows show that the reader does not merely agree with
    // CsvWriter. The row with one empty field is written by Python as a pair of quotes, so it must
    // not be lost like an empty line.
    const Rows rows{{"NO.", "KODE", "JML", "INFO1"},
                    {"1", "A001", "2", "Jl. Merdeka, 5"},
                    {"2", "Box \"A\"", "1", "line one\nline two"},
                    {"3", "\"lead", " blank ", "cr\ronly, crlf\r\n"},
                    {""},
                    {"4", "", "", ""},
                    {"5", "Ä€😀", "trail,", "\""}};
    // The rows travel as JSON over stdin, so quotes and line ends reach Python unchanged.
    QJsonArray json;
    for (const QStringList &row : rows)
        json.append(QJsonArray::fromStringList(row));

    WorkingFolder folder;
    const QString path = folder.file(QStringLiteral("python.csv"));
    // newline='' keeps Python from translating line ends, both those inside fields and those the
    // csv module writes.
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
                                          "    csv.writer(f).writerows(json.load(sys.stdin))\n");
    runTool(python, {QStringLiteral("-c"), script, path}, QJsonDocument(json).toJson());
    const QByteArray file = read(path);
    // Makes sure that the file really holds quoted fields and doubled quotes before the reader is
    // tried on it.
    QVERIFY2(file.contains("\"Jl. Merdeka, 5\"") && file.contains("\"Box \"\"A\"\"\""), file.constData());
    compareGrid(CsvReader::readFile(path), rows);
}

void TestCsv::cellAccess_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");

    // The title line has seven fields and there are three lines, so columns 0 to 6 and rows 0 to 2
    // exist. Row 0 holds the titles.
    const QByteArray file = bytes("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n1,A001,5,Red,,,\r\n2,A002\r\n");
    QTest::newRow("titles") << file << 0 << 0 << "NO." << QString();
    QTest::newRow("data") << file << 3 << 1 << "Red" << QString();
    QTest::newRow("field the line lacks") << file << 6 << 2 << "" << QString();
    QTest::newRow("column past the widest line") << file << 7 << 1 << "" << Msg::indexOutOfRangeCell(7, 1);
    QTest::newRow("row past the last") << file << 0 << 3 << "" << Msg::indexOutOfRangeCell(0, 3);
    QTest::newRow("negative column") << file << -1 << 1 << "" << Msg::indexOutOfRangeCell(-1, 1);
    QTest::newRow("negative row") << file << 1 << -1 << "" << Msg::indexOutOfRangeCell(1, -1);
    QTest::newRow("one-column file") << bytes("KODE\r\nA001\r\n") << 1 << 1 << "" << Msg::indexOutOfRangeCell(1, 1);
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << "" << Msg::indexOutOfRangeCell(0, 0);
}

void TestCsv::cellAccess()
{
    QFETCH(QByteArray, input);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, error);
    const CsvGrid grid = CsvReader::parse(input);
    QString read;
    QCOMPARE(errorOf([&] { read = grid.cell(col, row); }), error);
    // When cell throws, read keeps its first state, a null QString, which compares equal to the
    // empty text in the table.
    QCOMPARE(read, value);
}

void TestCsv::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << "missing.csv";
    QTest::newRow("a folder") << "folder";
}

void TestCsv::unreadableFile()
{
    QFETCH(QString, name);
    WorkingFolder folder;
    // Made for both cases: "folder" exists but cannot be opened as a file, while "missing.csv"
    // does not exist at all. Both must give the same message with the full path.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const QString path = folder.file(name);
    QCOMPARE(errorOf([&] { CsvReader::readFile(path); }), Msg::unableToOpenFile(path));
}

void TestCsv::writerField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "A001"
                           << "A001";
    QTest::newRow("empty") << ""
                           << "";
    // Blanks need no quotes because the reader keeps them in unquoted fields. A semicolon needs
    // none because the exported header has commas, which fixes the separator.
    QTest::newRow("blanks and other separators kept") << " a;b\tc "
                                                      << " a;b\tc ";
    QTest::newRow("comma") << "Jl. Merdeka, 5"
                           << "\"Jl. Merdeka, 5\"";
    QTest::newRow("quotes doubled") << "Box \"A\""
                                    << "\"Box \"\"A\"\"\"";
    // Reads as an opening quote, a doubled quote for the one in the value, x, and the closing
    // quote.
    QTest::newRow("leading quote") << "\"x"
                                   << "\"\"\"x\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("line feed") << "a\nb"
                               << "\"a\nb\"";
}

void TestCsv::writerField()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(CsvWriter::field(value), field);
}

void TestCsv::writerLines()
{
    QCOMPARE(CsvWriter::header(), QStringLiteral("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4"));
    // A line has the number and six columns. Three values leave INFO2 to INFO4 empty, and their
    // commas are written all the same.
    QCOMPARE(CsvWriter::recordLine(1, record({"A001", "2", "Box 1"})), QStringLiteral("1,A001,2,Box 1,,,"));
    QCOMPARE(CsvWriter::recordLine(2, record({"A002", "1"})), QStringLiteral("2,A002,1,,,,"));
    // INFO5 stays out; a value with a comma is quoted inside the line.
    QCOMPARE(CsvWriter::recordLine(12, record({"C", std::nullopt, "", "a,b", std::nullopt, "d", "five"})),
             QStringLiteral("12,C,,,\"a,b\",,d"));
}

void TestCsv::exportReadsBackWhole()
{
    // Picked to break a careless round trip: line ends of each kind, leading and doubled quotes,
    // blanks at the ends, a value that is one comma, and a byte order mark inside a value, which
    // must stay text.
    const QList<LabelRecord> records{
        record({"A001", "2", "Jl. Merdeka, 5", "Box \"A\"", "line one\r\nline two", "lf\nonly"}),
        record({"\"lead", std::nullopt, " blank ", "cr\ronly", "\"", "trail,"}),
        record({"Ä€😀"}),
        record({"", "", "  ", "x\"\" ,\"", "  \"q\"  ", ",", "five"}),
        record({QString(QChar(0xFEFF)) + "mark", QString(QChar(0xFEFF))}),
    };
    LineBuffer buffer;
    buffer.add(CsvWriter::header());
    for (int i = 0; i < records.size(); ++i)
        buffer.add(CsvWriter::recordLine(i + 1, records[i]));
    WorkingFolder folder;
    const QString path = folder.file(QStringLiteral("export.csv"));
    buffer.saveToFile(path);

    Rows expected{{"NO.", "KODE", "JML", "INFO1", "INFO2", "INFO3", "INFO4"}};
    for (int i = 0; i < records.size(); ++i) {
        QStringList row{QString::number(i + 1)};
        // Six columns are exported, so the seventh value, "five", is not expected back. The file
        // cannot tell a column without a value from an empty one, which is why the expected text
        // comes from textOf.
        for (int column = 0; column < 6; ++column)
            row << records[i].textOf(LabelColumn(column));
        expected << row;
    }
    compareGrid(CsvReader::readFile(path), expected);
}

void TestCsv::lineBufferFileBytes()
{
    WorkingFolder folder;
    const QString path = folder.file(QStringLiteral("out.csv"));
    // Longer than what is saved below, so bytes of the old file would show at the end if saving
    // did not replace it all.
    write(path, QByteArray(200, 'x'));

    LineBuffer buffer;
    buffer.add(QStringLiteral("NO.,KODE"));
    // An empty line is written as a bare CR LF. The last line gets its CR LF too, and the text is
    // UTF-8 without a mark.
    buffer.add(QString());
    buffer.add(QStringLiteral("Ä,€"));
    QCOMPARE(buffer.lines().size(), 3);
    buffer.saveToFile(path);
    QCOMPARE(read(path), bytes("NO.,KODE\r\n\r\n\xC3\x84,\xE2\x82\xAC\r\n"));

    buffer.clear();
    QVERIFY(buffer.lines().isEmpty());
    // Saving an empty buffer still writes the file: it exists afterwards with no bytes, and the
    // earlier lines are gone.
    buffer.saveToFile(path);
    QVERIFY(QFile::exists(path));
    QCOMPARE(read(path), QByteArray());
}

void TestCsv::lineBufferCreateError_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << "missing/out.csv";
    QTest::newRow("path is a folder") << "folder";
}

void TestCsv::lineBufferCreateError()
{
    QFETCH(QString, name);
    WorkingFolder folder;
    // Used by the case where the path is itself a folder. In the other case the parent folder does
    // not exist, and saving is expected to fail and not to make it.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const QString path = folder.file(name);
    LineBuffer buffer;
    buffer.add(QStringLiteral("line"));
    QCOMPARE(errorOf([&] { buffer.saveToFile(path); }), Msg::unableToCreateFile(path));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
