#pragma once
// The data of a drag begun in a document window's tree or list: which
// window, which control ("tvXML" or "ListView1") and the keys of what is
// dragged. A drop reads its source from it, so a node dragged out of
// another window's tree is that window's node, and another program (or
// another run of this one) that offers the same format is no source.

#include <QPointer>
#include <QString>
#include <QStringList>

class DocWindow;
class QMimeData;

// A tree node: the dragged node's key. List rows: the dragged rows' keys,
// in list order.
extern const QString kTreeNodeFormat;
extern const QString kListItemsFormat;

struct WindowDrag {
    QPointer<DocWindow> window;  // nothing once the window is closed
    QString control;
    QStringList keys;
};

// New drag data of the format for the window's control.
QMimeData* NewWindowDragData(const QString& format, DocWindow& window, const QString& control,
                             const QStringList& keys);
// The drag that the data describes, when it is of the format and comes from
// a window of this run that is still open.
bool ReadWindowDrag(const QMimeData* data, const QString& format, WindowDrag& out);
