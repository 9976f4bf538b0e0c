/*
 * Answers from constant tables which attributes an XML Schema construct takes and which values
 * certain attributes offer, the SQL Server and Oracle annotation attributes included. The tables
 * hold comma-separated strings: GetSystemAttributes hands its string on whole, while
 * GetSpecialListByAttribute splits its own into a list. IsSpecialAttributeName asks a separate set
 * of names, so an attribute given a value list here has to be entered in both places. The only
 * state read from outside is the window's two mode flags, which lengthen the list for "element".
 * Both lookups catch their exceptions and report them, so a caller sees a failure only in its
 * output argument.
 */
#include "listview/xsdattributes.h"

#include "core/errorreporter.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"

#include <QHash>
#include <QSet>

namespace {

const QString& ElementAttributes()
{
    static const QString list = QStringLiteral(
        "name,id,ref,type,substitutionGroup,abstract,block,default,final,fixed,form,nillable,minOccurs,maxOccurs");
    return list;
}

// Each list begins with its own comma: it is appended to the element's.
const QString& SqlServerAttributes()
{
    // The literals are joined with nothing between them, so the comma closing each piece keeps the
    // names at a break apart; without it "sql:limit-field" and "sql:limit-value" would become one
    // name.
    static const QString list = QStringLiteral(
        ",sql:relation,sql:field,sql:datatype,sql:is-constant,sql:mapped,sql:relationship,sql:limit-field,"
        "sql:limit-value,sql:key-fields,sql:prefix,sql:use-cdata,sql:encode,sql:overflow-field,sql:hide,"
        "sql:identity,sql:guid,sql:max-depth");
    return list;
}

const QString& OracleAttributes()
{
    static const QString list = QStringLiteral(
        ",xdb:SQLName,xdb:SQLType,xdb:SQLSchema,xdb:JavaType,xdb:defaultTable,xdb:defaultTableSchema,"
        "xdb:columnProps,xdb:tableProps,xdb:SQLInline,xdb:BeanClassName,xdb:maintainDOM,xdb:defaultACL,"
        "xdb:isFolder,xdb:userPrivileges");
    return list;
}

// Attribute lists by construct name without prefix. "element" has no entry, because its list
// depends on the window and is put together in GetSystemAttributes.
const QHash<QString, QString>& ConstructTable()
{
    // Built once, at the first call, and constant from then on, so the returned reference stays
    // valid between calls.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Gives every name in the braces its own entry with the same list. An insert replaces an
        // entry already there, so a name given in two calls would keep only the later list.
        const auto add = [&t](std::initializer_list<const char*> names, const char* list) {
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), QString::fromLatin1(list));
        };
        add({"attribute"}, "name,id,ref,type,default,fixed,form,use");
        add({"complexType"}, "name,id,mixed,abstract,block,final");
        add({"simpleType"}, "name,id,final");
        add({"sequence", "all", "choice"}, "id,minOccurs,maxOccurs");
        add({"restriction", "extension"}, "id,base");
        add({"list"}, "id,itemType");
        add({"union"}, "id,memberTypes");
        add({"include", "redefine"}, "id,schemaLocation");
        add({"import"}, "id,namespace,schemaLocation");
        add({"schema"}, "id,targetNamespace,version,attributeFormDefault,blockDefault,elementFormDefault,"
                        "finalDefault,xmlns,xmlns:xsd,xml:lang");
        add({"simpleContent"}, "id");
        add({"complexContent"}, "id,mixed");
        add({"attributeGroup"}, "name,id,ref");
        add({"keyref"}, "name,id,refer");
        add({"unique", "key"}, "name,id");
        add({"selector", "field"}, "id,xpath");
        add({"anyAttribute"}, "id,namespace,processContents");
        add({"group"}, "name,ref,minOccurs,maxOccurs");
        add({"any"}, "id,namespace,processContents,minOccurs,maxOccurs");
        add({"annotation"}, "id");
        add({"appinfo"}, "source");
        add({"documentation"}, "source,xml:lang");
        add({"notation"}, "name,id,public,system");
        return t;
    }();
    return table;
}

// Values by attribute name as written, prefix included. The construct plays no part in the key:
// "type" offers the same names on an element as on an attribute.
const QHash<QString, QString>& ValueTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char*> names, const char* values) {
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), QString::fromLatin1(values));
        };
        add({"mixed", "abstract", "nillable", "xdb:SQLInline", "xdb:maintainDOM", "xdb:isFolder", "sql:is-constant",
             "sql:mapped", "sql:use-cdata", "sql:hide"},
            "false,true");
        add({"block"}, "#all,extension,restriction,substitution");
        add({"final"}, "#all,extension,restriction");
        add({"maxOccurs"}, "1,2,3,unbounded");
        add({"form"}, "qualified,unqualified");
        add({"type"},
            "string,boolean,byte,date,dateTime,time,short,integer,long,decimal,double,float,anyURI,base64Binary,"
            "duration,ENTITIES,ENTITY,gDay,gMonth,gMonthDay,gYear,gYearMonth,hexBinary,ID,IDREF,IDREFS,int,language,"
            "Name,NCName,negativeInteger,NMTOKEN,NMTOKENS,nonNegativeInteger,nonPositiveInteger,normalizedString,"
            "NOTATION,positiveInteger,QName,token,unsignedByte,unsignedInt,unsignedLong,unsignedShort");
        add({"sql:datatype"},
            "bigint,binary,bit,char,datetime,decimal,float,image,int,money,nchar,ntext,nvarchar,numeric,real,"
            "smalldatetime,smallint,smallmoney,sql_variant,sysname,text,timestamp,tinyint,varbinary,varchar,"
            "uniqueidentifier");
        add({"sql:encode"}, "default,url");
        add({"sql:identity"}, "ignore,useValue");
        add({"sql:guid"}, "generate,useValue");
        // Some values contain spaces, such as "INTERVAL DAY TO SECOND"; they stay whole because
        // the lists are split at commas only.
        add({"xdb:SQLType"},
            "BFILE,BLOB,CHAR,CLOB,DATE,DECIMAL,FLOAT,INTEGER,INTERVAL DAY TO SECOND,INTERVAL YEAR TO MONTH,NCHAR,"
            "NCLOB,NUMBER,NVARCHAR,NVARCHAR2,RAW,REF,TIMESTAMP,VARCHAR,VARCHAR2,XMLTYPE");
        add({"xdb:JavaType"}, "BigDecimal,boolean,byte,byteArray,CharStream,double,Enum,float,int,long,QName,"
                              "Reference,short,Stream,String,TimeStamp,XMLType");
        return t;
    }();
    return table;
}

}  // namespace

// The form is needed for "element" only; any other name is looked up without it, and null will do.
void GetSystemAttributes(const QString& i_sName, QString& o_sList, const DocWindow* i_oForm)
{
    try {
        if (i_sName == QLatin1String("element")) {
            if (!i_oForm)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            // The modes are a schema window's.
            const frmSXMLEdit* schema = i_oForm->SchemaWindow();
            // The caller's string keeps its old content here, as it does when a null form raises
            // the error above.
            if (!schema) {
                ReportMissingMember(QStringLiteral("m_ListView.GetSystemAttributes"));
                return;
            }
            // A copy, so appending leaves the shared constant as it is. With only the Oracle mode
            // on, the 14 names are followed by ",xdb:SQLName" and so on, 28 in all; with both
            // modes the sql: names come before the xdb: ones.
            QString list = ElementAttributes();
            if (schema->mbEnabledMsSQL)
                list += SqlServerAttributes();
            if (schema->mbEnabledOracle)
                list += OracleAttributes();
            o_sList = list;
            return;
        }
        // The match is exact and case-sensitive. An unknown name yields a null string, which
        // empties the caller's list and reports nothing.
        o_sList = ConstructTable().value(i_sName);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.GetSystemAttributes"));
    }
}

void GetSpecialListByAttribute(QStringList& o_asValues, const QString& i_sName)
{
    try {
        const QString values = ValueTable().value(i_sName);
        // Splitting an empty string would give a list of one empty entry, so a name without values
        // is turned into an empty list here. "sql:encode" gives two entries, "default" and "url".
        o_asValues = values.isEmpty() ? QStringList() : values.split(QLatin1Char(','));
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.GetSpecialListByAttribute"));
    }
}

// True does not promise values from GetSpecialListByAttribute: "substitutionGroup" and "model" are
// in this set but have no entry in the value table, and so give an empty list.
bool IsSpecialAttributeName(const QString& i_sName)
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* name :
             {"type", "mixed", "substitutionGroup", "abstract", "nillable", "block", "final", "maxOccurs", "form",
              "model", "sql:datatype", "sql:is-constant", "sql:mapped", "sql:use-cdata", "sql:encode", "sql:hide",
              "sql:identity", "sql:guid", "xdb:SQLType", "xdb:JavaType", "xdb:SQLInline", "xdb:maintainDOM",
              "xdb:isFolder"})
            s.insert(QString::fromLatin1(name));
        return s;
    }();
    return names.contains(i_sName);
}
