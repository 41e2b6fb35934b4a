#include "model/artwork_reader_process.h"

#include <QApplication>

#include <gtest/gtest.h>

// The window is real but never needs a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The tests run from their own folder; the artwork reader is beside the editor.
    SetArtworkReaderFolder(TOVRIN_ARTWORK_READER_FOLDER);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
