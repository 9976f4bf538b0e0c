// The yardstick of opening a document: libxml2's bare parse of the file in a
// process of its own (xmlReadFile, then xmlFreeDoc), nothing else linked in.
// Prints the CPU time of the whole process ("cpu_ms n", user and system), its
// time on the clock from the start of main ("wall_ms n") and its peak memory
// ("peak_KiB n", the resident high-water mark), read when the document is
// freed (bench/run_open.sh, bench/run_big.sh).
// Usage: bench_bare_parse FILE

#include <chrono>
#include <cstdio>
#include <libxml/parser.h>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    xmlDocPtr doc = xmlReadFile(argv[1], nullptr, XML_PARSE_NONET);
    if (!doc) {
        std::fprintf(stderr, "%s: the document does not parse\n", argv[1]);
        return 1;
    }
    xmlFreeDoc(doc);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    std::printf("cpu_ms %.1f\nwall_ms %.1f\npeak_KiB %ld\n", cpuMs, wall.count(), usage.ru_maxrss);
    return 0;
}
