// The text import on a generated file of 1,000,000 records of four fields, one
// of them quoted and holding a comma and doubled quotes (about 53 MB):
// BM_TextImport reads the file, splits it into the preview's model and writes
// the document text, as "Import Text" does from "Choose File" to OK;
// BM_TextImportReload splits it again, as a click on a delimiter does; the
// yardstick BM_ReadTextFile reads and decodes the same file as GetFileData
// does. bench/run_import.sh prints the ratios.
//
// Last measured: the import about 3.7 times the read of the same file, a
// reload about 0.4 times.

#include "benchenv.h"

#include "core/sources.h"
#include "exchange/frmimporttxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRecords = 1000000;

QString ImportFile()
{
    const QString path = BenchEnv().dir.path() + QStringLiteral("/records.csv");
    if (!QFile::exists(path)) {
        QByteArray text = "id,name,address,price\r\n";
        text.reserve(56 * kRecords);
        for (int i = 0; i < kRecords; ++i) {
            text += QByteArray::number(i);
            text += ",item-";
            text += QByteArray::number(i);
            text += ",\"";
            text += QByteArray::number(i % 1000);
            text += " Main St, \"\"B\"\" wing\",";
            text += QByteArray::number(i % 997);
            text += '.';
            text += QByteArray::number(10 + i % 90);
            text += "\r\n";
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    return path;
}

void BM_ReadTextFile(benchmark::State& state)
{
    const QString path = ImportFile();
    for (auto _ : state) {
        QString text;
        if (!GetFileData(path, text))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog with the comma and the header row chosen.
struct ImportForm {
    frmImportTxt form{BenchEnv().main.get()};
    ImportForm()
    {
        form.Form_Load();
        form.optChoose[2]->setChecked(true);
        form.chkFirst->setChecked(true);
        form.show();
        QApplication::processEvents();
    }
};

void BM_TextImport(benchmark::State& state)
{
    const QString path = ImportFile();
    qsizetype written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<ImportForm>();
        state.ResumeTiming();
        if (!f->form.ReadTextFile(path) || f->form.grdSampleModel->DataRowCount() != kRecords)
            state.SkipWithError("the file was not read");
        QString xml = f->form.GetResXML(QStringLiteral("\t"));
        state.PauseTiming();
        written = xml.size();
        xml = QString();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["document_Mchars"] = double(written) / 1e6;
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextImportReload(benchmark::State& state)
{
    const QString path = ImportFile();
    ImportForm f;
    if (!f.form.ReadTextFile(path))
        state.SkipWithError("the file was not read");
    for (auto _ : state) {
        // The comma again: each click splits the whole text anew.
        f.form.optChoose[2]->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TextImportReload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
