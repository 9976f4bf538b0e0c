#include "platform/urltext.h"

QString RemoveUrlCredentials(const QString& address)
{
    int start = 0;
    while (start < address.size() && address[start] == QLatin1Char(' '))
        ++start;
    int authority = -1;
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (QStringView(address).mid(start).startsWith(scheme, Qt::CaseInsensitive))
            authority = start + int(scheme.size());
    }
    if (authority < 0)
        return address;
    // The host part ends at the path, the query or the fragment.
    int end = authority;
    while (end < address.size() && address[end] != QLatin1Char('/') && address[end] != QLatin1Char('?') &&
           address[end] != QLatin1Char('#'))
        ++end;
    const int at = address.lastIndexOf(QLatin1Char('@'), end - 1);
    if (end == authority || at < authority)
        return address;
    return address.left(authority) + address.mid(at + 1);
}
