#pragma once
// The schema benchmarks' document and their yardstick: a generated schema of
// many global elements that refer to each other, written once per process,
// and libxml2's bare parse of it (BM_SchemaBareParse, registered in
// schema_bench.cpp; a schema benchmark of another file runs beside it with
// --benchmark_filter).

#include <QString>
#include <benchmark/benchmark.h>

// `globals` global element declarations e0, e1, ...; each holds a sequence
// that refers to `references` others (e0 is referred to by none, so it is the
// root element; from e0 the references reach every other), one element of a
// simple type with a facet, and two attributes.
QString MakeReferenceSchema(int globals = 2000, int references = 5);

// The file of MakeReferenceSchema() with its defaults, in the run's folder.
QString ReferenceSchemaFile();

// libxml2's bare parse of that file's bytes (what BM_SchemaBareParse runs),
// or of another schema file's.
void SchemaBareParse(benchmark::State& state);
void SchemaBareParse(benchmark::State& state, const QString& path);
