// Writes the benchmarks' generated document (bench/documents.h) of a given
// size to a file, for the scripts that run the program itself on it
// (bench/run_open.sh).
// Usage: bench_write_document MIB FILE

#include "documents.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s MIB FILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = MakeDocument(qsizetype(std::atoi(argv[1])) << 20).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "%s: not written\n", argv[2]);
        return 1;
    }
    return 0;
}
