#include "docwindow/dragdata.h"

#include "docwindow/docwindow.h"

#include <QCoreApplication>
#include <QHash>
#include <QMimeData>

const QString kTreeNodeFormat = QStringLiteral("application/x-quillnode-tree-node");
const QString kListItemsFormat = QStringLiteral("application/x-quillnode-list-items");

namespace {

// The windows that began a drag, by a number of this run: the data names a
// window by its number, never by an address another process could offer.
QHash<quint64, QPointer<DocWindow>>& Windows()
{
    static QHash<quint64, QPointer<DocWindow>> windows;
    return windows;
}

quint64 NumberOf(DocWindow& window)
{
    auto& windows = Windows();
    for (auto it = windows.begin(); it != windows.end();) {
        if (it.value() == &window)
            return it.key();
        // A closed window's number is not used again, its entry goes.
        it = it.value() ? std::next(it) : windows.erase(it);
    }
    static quint64 next = 0;
    windows.insert(++next, &window);
    return next;
}

}  // namespace

QMimeData* NewWindowDragData(const QString& format, DocWindow& window, const QString& control,
                             const QStringList& keys)
{
    // One line each: the process, the window's number, the control, then
    // one key a line (keys hold no line breaks).
    QStringList lines{QString::number(QCoreApplication::applicationPid()), QString::number(NumberOf(window)), control};
    lines += keys;
    auto* data = new QMimeData;
    data->setData(format, lines.join(QLatin1Char('\n')).toUtf8());
    return data;
}

bool ReadWindowDrag(const QMimeData* data, const QString& format, WindowDrag& out)
{
    if (!data || !data->hasFormat(format))
        return false;
    const QStringList lines = QString::fromUtf8(data->data(format)).split(QLatin1Char('\n'));
    if (lines.size() < 3 || lines[0] != QString::number(QCoreApplication::applicationPid()))
        return false;
    bool number = false;
    const quint64 id = lines[1].toULongLong(&number);
    const QPointer<DocWindow> window = number ? Windows().value(id) : QPointer<DocWindow>();
    if (!window)
        return false;
    out.window = window;
    out.control = lines[2];
    out.keys = lines.mid(3);
    return true;
}
