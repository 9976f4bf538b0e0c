/*
 * Keeps keys and pictures in two parallel vectors, with a hash from each non-empty key to its
 * 1-based position for lookup. Adding and clearing change all three together, and lookups by key
 * rely on the hash matching the vectors' order.
 */
#include "platform/imagelist.h"

#include "platform/error.h"

int ImageList::Add(const QString& key, const QIcon& picture, int position)
{
    // Only non-empty keys must be unique; images without a key may repeat and are reached by
    // position alone.
    if (!key.isEmpty() && m_index.contains(key))
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    if (position < 0 || position > Count() + 1)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    const int at = position == 0 ? Count() : position - 1;
    m_keys.insert(at, key);
    m_pictures.insert(at, picture);
    // Count() already includes the new image here. Adding at the end leaves other positions alone,
    // but inserting at position 2 of three images moves the old second and third to 3 and 4, so
    // the whole hash is rebuilt.
    if (at == Count() - 1) {
        if (!key.isEmpty())
            m_index.insert(key, at + 1);
    } else {
        m_index.clear();
        for (int i = 0; i < Count(); ++i)
            if (!m_keys[i].isEmpty())
                m_index.insert(m_keys[i], i + 1);
    }
    return at + 1;
}

void ImageList::Clear()
{
    m_keys.clear();
    m_pictures.clear();
    m_index.clear();
}

int ImageList::IndexOf(const QString& key) const { return key.isEmpty() ? 0 : m_index.value(key, 0); }

QString ImageList::Key(int position) const
{
    if (position < 1 || position > Count())
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_keys[position - 1];
}

QIcon ImageList::Picture(const QString& key) const
{
    const int i = IndexOf(key);
    if (i == 0)
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_pictures[i - 1];
}

QIcon ImageList::Picture(int position) const
{
    if (position < 1 || position > Count())
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_pictures[position - 1];
}

QIcon ImageList::PictureOrNone(const QString& key) const
{
    const int i = IndexOf(key);
    return i == 0 ? QIcon() : m_pictures[i - 1];
}

QIcon ImageList::PictureOrNone(int position) const
{
    return position < 1 || position > Count() ? QIcon() : m_pictures[position - 1];
}
