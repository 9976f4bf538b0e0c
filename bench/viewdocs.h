#pragma once
// The view benchmarks' documents and their cases.
//
// A view case is a benchmark named "view/<document>/<case>": <document> is
// the generated document whose bare libxml2 parse is the case's yardstick
// (BM_ViewBareParse/<document>), <case> the name bench/run_views.sh prints.
// Register one with ViewCase in a file of the view's own; the case's function
// gets the document's path (written on first use into the run's folder).

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

// "children<N>": a document element with N same-named children, each with
// three attributes and a text; "attributes<N>": one element with N attributes.
QString MakeViewDocument(const QString& name);

// The file of the named document, written once per process.
QString ViewDocumentFile(const QString& name);

// Registers "view/<document>/<caseName>" (milliseconds, real time).
benchmark::internal::Benchmark* ViewCase(const QString& document, const QString& caseName,
                                         std::function<void(benchmark::State&, const QString& path)> body);
