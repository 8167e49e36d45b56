#pragma once

#include <QFile>
#include <QString>
#include <cstdio>

// A file for work in progress that has no name in any folder: it takes its
// space back when closed, and a killed program leaves nothing behind.
// A write that fails is remembered, so that later writes that succeed cannot
// hide it. Throws OutputError.
class ScratchFile : public QFile
{
public:
    // Open for writing.
    ScratchFile();
    ~ScratchFile() override;

    // Ends the writing; throws when any write failed.
    void FinishWriting();
    // The content from its start, for a reader that takes a stream. Owned by
    // this file.
    std::FILE* ReadStream();

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    std::FILE* file_;
    QString failure_;
};
