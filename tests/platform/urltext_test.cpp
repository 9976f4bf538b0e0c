#include "platform/urltext.h"

#include <gtest/gtest.h>

TEST(UrlText, CredentialsAreRemovedFromWebAddressesOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://user:pass@example.org/a.xml", "http://example.org/a.xml"},
        {"HTTPS://u@h:8080/x?y=@z", "HTTPS://h:8080/x?y=@z"},
        {"http://u:p@h", "http://h"},
        {"http://a:b@c@host/x", "http://host/x"},
        {"http://u:p@h#f@x", "http://h#f@x"},
        {"  http://u:p@h/x", "  http://h/x"},
        {"http://example.org/a@b.xml", "http://example.org/a@b.xml"},
        {"http://h?q=u:p@x", "http://h?q=u:p@x"},
        {"http://", "http://"},
        {"/data/u:p@b.xml", "/data/u:p@b.xml"},
        {"ftp://u:p@h/x", "ftp://u:p@h/x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveUrlCredentials(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
