#pragma once
// The main window's image list: the 16 by 16 pictures of every toolbar,
// looked up by key.

#include <QHash>
#include <QIcon>
#include <QStringList>

class ToolbarImageList {
public:
    ToolbarImageList();

    // The keys in list order.
    const QStringList& Keys() const { return m_keys; }
    int Count() const { return int(m_keys.size()); }
    bool HasKey(const QString& key) const { return m_index.contains(key); }
    // The picture of a key; an unknown key raises error 35601.
    QIcon Icon(const QString& key) const;

private:
    QStringList m_keys;
    QHash<QString, int> m_index;
    mutable QHash<QString, QIcon> m_icons;
};

// The program's own icon.
QIcon ApplicationIcon();
