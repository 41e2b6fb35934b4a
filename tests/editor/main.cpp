#include <QApplication>
#include <QSysInfo>

#include <gtest/gtest.h>

// The window is real but never needs a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The tests run from their own folder; the artwork reader is beside the editor.
    qputenv("TOVRIN_ARTWORK_READER",
            QString(QString(TOVRIN_ARTWORK_READER_FOLDER) + "/tovrin-artwork-reader" +
                    (QSysInfo::productType() == "windows" ? ".exe" : ""))
                .toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
