#pragma once
// The image list control: images kept in order under unique keys. Positions
// count from 1; a key or position that the list does not hold raises 35601.
// Tree and list models ask it for the picture of an image key.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QVector>

class ImageList {
public:
    // Adds an image last (or at the 1-based `position`, 0: last) under `key`;
    // raises 35602 when the key is already in the list. Returns its position.
    int Add(const QString& key, const QIcon& picture = QIcon(), int position = 0);
    void Clear();
    int Count() const { return int(m_keys.size()); }

    // The position of a key, 0 when the list has no such key.
    int IndexOf(const QString& key) const;
    // The key at a position; raises 35601 out of range.
    QString Key(int position) const;
    // The picture of a key or position; raises 35601 when there is none.
    QIcon Picture(const QString& key) const;
    QIcon Picture(int position) const;
    // The same, giving an empty icon instead of raising (for views).
    QIcon PictureOrNone(const QString& key) const;
    QIcon PictureOrNone(int position) const;

private:
    QVector<QString> m_keys;
    QVector<QIcon> m_pictures;
    QHash<QString, int> m_index;  // key -> position
};
