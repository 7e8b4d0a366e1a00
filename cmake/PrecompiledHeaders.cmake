# Most of a file's compile time here goes to Qt's headers and the standard library's, not to our
# own code: a precompiled header parses them once per build and every library and test program
# reuses it. Three of them, so that a library sees no more of Qt than the modules it links: one
# with QtCore and QtGui, one adding the widgets, and one for the test programs.
# Only for GCC and Clang, whose precompiled headers one target can take from another.
option(SIGILORA_PRECOMPILED_HEADERS "Parse Qt's and the standard library's headers once per build" ON)
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(SIGILORA_PRECOMPILED_HEADERS OFF)
endif()

set(SIGILORA_GUI_HEADERS
  <algorithm> <array> <atomic> <cmath> <cstring> <exception> <functional> <limits> <memory>
  <optional> <utility> <vector>
  <QByteArray> <QByteArrayView> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QHash> <QList> <QLocale> <QObject> <QPair> <QPointF> <QRectF> <QRegularExpression>
  <QScopeGuard> <QSet> <QSize> <QSizeF> <QString> <QStringList> <QThread> <QTimer> <QVector>
  <QXmlStreamReader> <QXmlStreamWriter> <QtEndian>
  <QImage> <QPainter>)
set(SIGILORA_WIDGET_HEADERS ${SIGILORA_GUI_HEADERS}
  <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QDoubleSpinBox> <QFormLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenuBar> <QPrinter> <QPrinterInfo>
  <QPushButton> <QSpinBox> <QTableView> <QToolBar> <QToolButton> <QVBoxLayout> <QWidget>)
set(SIGILORA_TEST_HEADERS ${SIGILORA_WIDGET_HEADERS} <QTest> <QProcess> <QTemporaryDir> <QStandardPaths>
  <QBuffer> <QApplication> <QTcpServer> <QTcpSocket>)

# A target that only holds a precompiled header, built with the given libraries' flags.
function(sigilora_precompiled_header name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  if(NOT SIGILORA_PRECOMPILED_HEADERS)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "")
  endif()
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# The targets compile with the header that the holder made; their flags must be the holder's.
function(sigilora_use_precompiled_header holder)
  if(SIGILORA_PRECOMPILED_HEADERS)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM ${holder})
    endforeach()
  endif()
endfunction()
