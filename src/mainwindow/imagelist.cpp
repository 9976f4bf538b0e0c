/*
 * Renders SVG resources into icons and serves the toolbar pictures by key. The constructor fixes
 * the order of the keys and builds the index that tells known keys from unknown ones. Icon draws a
 * picture at its first request and keeps it, so later requests for that key do no rendering.
 */
#include "mainwindow/imagelist.h"

#include "platform/error.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Draws an SVG resource at the given sizes, so the picture does not depend on
// an icon engine plugin being found at run time.
QIcon IconFromSvg(const QString& resource)
{
    QIcon icon;
    QSvgRenderer renderer(resource);
    // A missing or malformed resource gives an empty icon, not an error.
    if (!renderer.isValid())
        return icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap holds undefined pixels; without the fill they would show behind the
        // drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

ToolbarImageList::ToolbarImageList()
    : m_keys{QStringLiteral("new"),         QStringLiteral("open"),          QStringLiteral("save"),
             QStringLiteral("print"),       QStringLiteral("cut"),           QStringLiteral("copy"),
             QStringLiteral("paste"),       QStringLiteral("delete"),        QStringLiteral("undo"),
             QStringLiteral("redo"),        QStringLiteral("find"),          QStringLiteral("go"),
             QStringLiteral("back"),        QStringLiteral("forward"),       QStringLiteral("uponelevel"),
             QStringLiteral("element"),     QStringLiteral("attribute"),     QStringLiteral("comment"),
             QStringLiteral("text"),        QStringLiteral("moveup"),        QStringLiteral("movedown"),
             QStringLiteral("moveuplevel"), QStringLiteral("movedownlevel"), QStringLiteral("closetag"),
             QStringLiteral("validate"),    QStringLiteral("listview"),      QStringLiteral("quote"),
             QStringLiteral("apostraphe"),  QStringLiteral("lt"),            QStringLiteral("gt"),
             QStringLiteral("amp"),         QStringLiteral("az"),            QStringLiteral("za"),
             QStringLiteral("comment2"),    QStringLiteral("popedit")}
{
    // The index holds each key's place in the list: "new" is 0 and "popedit" is 34.
    for (int i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys[i], i);
}

QIcon ToolbarImageList::Icon(const QString& key) const
{
    // The check comes before the cache, so an unknown key never becomes a resource path or a
    // stored empty icon.
    if (!m_index.contains(key))
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    auto it = m_icons.find(key);
    if (it == m_icons.end())
        it = m_icons.insert(key, IconFromSvg(QStringLiteral(":/mainwindow/images/") + key + QStringLiteral(".svg")));
    return *it;
}

QIcon ApplicationIcon() { return IconFromSvg(QStringLiteral(":/mainwindow/images/quillnode.svg")); }
