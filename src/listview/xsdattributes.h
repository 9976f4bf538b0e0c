#pragma once
// The vocabulary of XSD that the schema window's list offers: the attributes
// each construct allows, in the order the list shows them, and the fixed
// values that some attributes take. Every comparison is exact and
// case-sensitive on the whole name, so the annotation attributes match only
// under the prefixes "sql" and "xdb".

#include <QString>
#include <QStringList>

class DocWindow;

// The comma-separated attribute names that the construct (a local name)
// allows; "" for a name that is no construct. For "element" the SQL Server
// and then the Oracle annotation attributes follow while `i_oForm`'s
// annotation modes are on: `i_oForm` is the schema window whose list is
// filled. Given none, the flags cannot be read: the error is reported and
// `o_sList` keeps what it held.
void GetSystemAttributes(const QString& i_sName, QString& o_sList, const DocWindow* i_oForm);

// The fixed values of an attribute (the name as the list shows it), from
// index 0; no element for an attribute without a value list.
void GetSpecialListByAttribute(QStringList& o_asValues, const QString& i_sName);

// Whether an attribute's value is chosen from a list (23 names; two of them,
// "substitutionGroup" and "model", have no values in the table).
bool IsSpecialAttributeName(const QString& i_sName);
