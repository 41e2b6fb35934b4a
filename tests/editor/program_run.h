#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QSysInfo>

#include <filesystem>
#include <string>

// A program of the project run as a script would run it, with `dataDir` as its only data folder
// and its home, so that it sees the icon themes a test made there and no others.
struct TProgramRun {
    int status;
    std::string err;
    std::string out;
};

inline TProgramRun RunProgram(const QString& program, const QStringList& arguments,
                              const std::filesystem::path& dataDir)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_DIRS", QString::fromStdString(dataDir.string()));
    environment.insert("HOME", QString::fromStdString(dataDir.string()));
    // Recovery files go there too, never beside a user's own.
    environment.insert("XDG_DATA_HOME", QString::fromStdString((dataDir / "data").string()));
    // tovrin-skin reads what only Qt decodes through the editor's artwork reader, built elsewhere.
    environment.insert("TOVRIN_ARTWORK_READER",
                       QString(TOVRIN_ARTWORK_READER_FOLDER) + "/tovrin-artwork-reader" +
                           (QSysInfo::productType() == "windows" ? ".exe" : ""));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, "did not finish", ""};
    return {process.exitCode(), process.readAllStandardError().toStdString(),
            process.readAllStandardOutput().toStdString()};
}
