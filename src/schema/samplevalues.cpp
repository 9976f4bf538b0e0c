/*
 * Makes the sample values of simple types and the attribute text of sample elements. A type name
 * is looked up in a fixed table first, then among the schema's simple types, where one facet of
 * the restriction decides the value; without a usable facet the base type is asked, so Data and
 * SimpleType call each other down the chain of bases. Attributes are gathered by AttributePairs
 * and Walk, which call each other through types, bases, groups and references and get each value
 * from the same two methods. Stacks of the declarations in progress end reference cycles. The
 * entry points that take a lookup start with empty stacks, so no state passes from one call to the
 * next.
 */
#include "schema/samplevalues.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "platform/error.h"
#include "platform/text.h"
#include "schema/declarations.h"
#include "schema/patternsample.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString kValue = QStringLiteral("value");

// Looks at direct children only and compares without the prefix, so "xs:pattern" and "xsd:pattern"
// both match "pattern". Gives an empty node when there is none, which the callers test for.
TreeNode FirstChildNamed(TreeNode node, const QString& localName)
{
    for (TreeNode c = node.Child(); c; c = c.Next())
        if (LocalPart(c.Text()) == localName)
            return c;
    return {};
}

QString Attribute(TreeNode node, const QString& name) { return GetAttributeValue(node.Tag(), name); }

const QHash<QString, QString>& BuiltInSamples()
{
    // Filled on the first call and shared by the later ones. The keys are local names, so a prefix
    // has to be cut off before the lookup.
    static const QHash<QString, QString> samples = [] {
        QHash<QString, QString> s;
        auto add = [&s](std::initializer_list<const char*> names, const QString& sample) {
            for (const char* n : names)
                s.insert(QString::fromLatin1(n), sample);
        };
        add({"date"}, QStringLiteral("1999-05-31"));
        add({"time"}, QStringLiteral("13:20:00"));
        add({"dateTime"}, QStringLiteral("1999-05-31T13:20:00"));
        add({"gMonth"}, QStringLiteral("--05--"));
        add({"gYear"}, QStringLiteral("1999"));
        add({"gYearMonth"}, QStringLiteral("1999-02"));
        add({"gDay"}, QStringLiteral("21"));
        add({"gMonthDay"}, QStringLiteral("--05-31"));
        add({"string", "normalizedString", "token"}, QStringLiteral("Abc"));
        // One value serves all of these because 2 is within the range of the narrowest ones, byte
        // and unsignedByte, and is positive. The types that exclude positive numbers get -2 below.
        add({"byte", "unsignedByte", "integer", "positiveInteger", "nonNegativeInteger", "int", "unsignedInt",
             "long", "unsignedLong", "short", "unsignedShort"},
            QStringLiteral("2"));
        add({"negativeInteger", "nonPositiveInteger"}, QStringLiteral("-2"));
        add({"decimal", "float", "double"}, QStringLiteral("1.1"));
        add({"boolean"}, QStringLiteral("1"));
        add({"duration"}, QStringLiteral("P1Y2M3DT10H30M12.3S"));
        add({"Name"}, QStringLiteral("shipTo"));
        add({"anyURI"}, kAnyUriSample);
        add({"language"}, QStringLiteral("en-US"));
        return s;
    }();
    return samples;
}

// A count: the number at the start of the text, rounded half to even; error
// 6 beyond the 16-bit range.
int16_t Count(const QString& text) { return CInt(Val(text)); }

int16_t Difference(int16_t a, int16_t b)
{
    // Subtracted as int so that the result can be checked before it is narrowed: 32767 less -1 is
    // 32768, which raises the overflow error instead of wrapping to a negative count.
    const int d = int(a) - int(b);
    if (d > std::numeric_limits<int16_t>::max() || d < std::numeric_limits<int16_t>::min())
        throw AppError::FromNumber(ErrNo::Overflow);
    return int16_t(d);
}

// The declarations being read, so that one that comes again inside itself
// ends there.
class Visiting {
public:
    Visiting(std::vector<uint32_t>& stack, TreeNode node) : m_stack(stack)
    {
        // The search has to come before the push, or a node would find itself. A node met again is
        // not pushed, and the destructor then pops nothing, so the outer visit's entry stays. As
        // the destructor removes the last entry, visits to one stack must end in the reverse order
        // of their start.
        m_again = std::find(stack.begin(), stack.end(), node.Id()) != stack.end();
        if (!m_again)
            stack.push_back(node.Id());
    }
    ~Visiting()
    {
        if (!m_again)
            m_stack.pop_back();
    }
    bool Again() const { return m_again; }

private:
    std::vector<uint32_t>& m_stack;
    bool m_again = false;
};

// Serves one request. It keeps a reference to the lookup, which must outlive it.
class Samples {
public:
    explicit Samples(const SchemaLookup& lookup) : m_lookup(lookup) {}

    // Expects the name without its prefix. `link` is both input and output: it is set to the facet
    // that decided the value and left as the caller had it for a built-in type, an unknown one or
    // a restriction without a deciding facet. An unknown type gives an empty sample.
    QString Data(const QString& typeName, TreeNode& link)
    {
        try {
            const auto& builtIn = BuiltInSamples();
            if (auto it = builtIn.constFind(typeName); it != builtIn.constEnd())
                return it.value();
            if (TreeNode simpleType = m_lookup.GetRefSimpleTypeNode(typeName))
                return SimpleType(simpleType, link);
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmSXMLEdit@GetSampleData"));
        }
        return QString();
    }

    // Takes the simple type itself or a declaration that holds one as a child, as an element or
    // attribute with an anonymous type does. The sample is empty when there is no simple type or
    // it has no restriction child, as with a list or union.
    QString SimpleType(TreeNode node, TreeNode& link)
    {
        QString sample;
        try {
            const TreeNode simpleType =
                LocalPart(node.Text()) == QStringLiteral("simpleType") ? node : FirstChildNamed(node, QStringLiteral("simpleType"));
            if (!simpleType)
                return sample;
            // Has to live until the method returns, since the base is read through Data, which
            // comes back here. If A restricts B and B restricts A, neither with a facet, the
            // second visit to A gives an empty text and the recursion ends.
            const Visiting visit(m_types, simpleType);
            if (visit.Again())
                return sample;
            const TreeNode restriction = FirstChildNamed(simpleType, QStringLiteral("restriction"));
            if (!restriction)
                return sample;
            // Pattern goes before enumeration, and both go before the other facets. Their result
            // is returned even when empty; the base is not tried for them.
            if (TreeNode pattern = FirstChildNamed(restriction, QStringLiteral("pattern"))) {
                link = pattern;
                sample = GetPatternSample(pattern);
                return sample;
            }
            if (TreeNode enumeration = FirstChildNamed(restriction, QStringLiteral("enumeration"))) {
                link = enumeration;
                sample = GetEnumerationSample(enumeration);
                return sample;
            }
            const QString base = Attribute(restriction, QStringLiteral("base"));
            if (base.isEmpty())
                return sample;
            auto baseSample = [&] {
                // The base's own facet goes into a throwaway link, so that the caller's link names
                // a facet of this restriction or stays unchanged.
                TreeNode none;
                return Data(LocalPart(base), none);
            };
            auto facet = [&](const char* name) { return FirstChildNamed(restriction, QString::fromLatin1(name)); };

            // From here the first facet present in the order of the tests decides alone; the
            // others are not combined with it. A minInclusive of 5 beside a maxInclusive of 9
            // gives "5", as an inclusive bound is itself allowed.
            if (TreeNode f = facet("minInclusive")) {
                link = f;
                sample = Attribute(f, kValue);
                if (sample.isEmpty())
                    sample = baseSample();
            } else if (TreeNode f = facet("minExclusive")) {
                link = f;
                // The bound itself is excluded, so the sample is one step above it: 10 leads to
                // 11. For maxExclusive below it is one step under.
                sample = Str(Val(Attribute(f, kValue)) + 1);
            } else if (TreeNode f = facet("maxExclusive")) {
                link = f;
                sample = Str(Val(Attribute(f, kValue)) - 1);
            } else if (TreeNode f = facet("maxInclusive")) {
                link = f;
                sample = Attribute(f, kValue);
                if (sample.isEmpty())
                    sample = baseSample();
            } else if (TreeNode f = facet("length"); f || (f = facet("minLength")) || (f = facet("maxLength"))) {
                // By now `f` is the first one present of length, minLength and maxLength, because
                // the condition reassigns it until one is found.
                link = f;
                // A count of 3 gives "111". A minLength of 0 gives an empty text, and the base's
                // sample is used instead. A count beyond 16 bits raises an error, which leaves the
                // sample empty although the link is already set.
                sample = RepeatString(Count(Attribute(f, kValue)), QStringLiteral("1"));
                if (sample.isEmpty())
                    sample = baseSample();
            } else if (TreeNode f = facet("fractionDigits")) {
                link = f;
                const int16_t d = Count(Attribute(f, kValue));
                const TreeNode total = facet("totalDigits");
                const int16_t t = total ? Count(Attribute(total, kValue)) : 0;
                // The digits before the point are what the total leaves over: totalDigits 5 with
                // fractionDigits 2 gives 3 and 2, so "111.11". The test makes sure that at least
                // one is left. Without totalDigits a single "1" stands before the point, as in
                // "1.11".
                if (total && t > d)
                    sample = RepeatString(Difference(t, d), QStringLiteral("1")) + QLatin1Char('.') +
                             RepeatString(d, QStringLiteral("1"));
                else
                    sample = QStringLiteral("1.") + RepeatString(d, QStringLiteral("1"));
            } else if (TreeNode f = facet("totalDigits")) {
                // Reached only without fractionDigits, which reads totalDigits itself; a total of
                // 4 gives "1111".
                link = f;
                sample = RepeatString(Count(Attribute(f, kValue)), QStringLiteral("1"));
                if (sample.isEmpty())
                    sample = baseSample();
            } else {
                // None of the facets tested above is there, as in a restriction that only names
                // its base: the value is the base's and the link stays as it was.
                sample = baseSample();
            }
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmSXMLEdit@GetSimpleTypeSample"));
        }
        return sample;
    }

    // An attribute's name and its sample value.
    struct Pair {
        QString name;
        QString value;
    };
    using Pairs = std::vector<Pair>;

    // Each pair ends in a blank, the last one too, as in `id="2" `, so further attributes can be
    // appended directly. No attributes give an empty text.
    QString Attributes(TreeNode node)
    {
        QString result;
        for (const Pair& pair : AttributePairs(node))
            result += pair.name + QStringLiteral("=\"") + pair.value + QStringLiteral("\" ");
        return result;
    }

private:
    // Pairs taken in after those collected so far. A name that is there
    // already is declared again (by a restriction or an extension of the
    // type that gave it, say): the later declaration takes the earlier one's
    // place, so that an element never carries one name twice.
    static void Take(Pairs& result, Pairs&& more)
    {
        for (Pair& pair : more) {
            const auto there =
                std::find_if(result.begin(), result.end(), [&](const Pair& p) { return p.name == pair.name; });
            // Only the value is replaced, so the name keeps its earlier position: id, n followed
            // by a new id stays id, n. As the later value wins, callers must take a base's pairs
            // before the type's own.
            if (there != result.end())
                there->value = std::move(pair.value);
            else
                result.push_back(std::move(pair));
        }
    }

    // Collects into a list of its own, which the caller merges with Take. An empty node is
    // allowed, because Walk passes on the result of a reference lookup without testing it.
    Pairs AttributePairs(TreeNode node)
    {
        Pairs result;
        if (!node)
            return result;
        // Ends an attribute group or type that reaches itself again. The entry goes when the call
        // returns, so a group referenced twice side by side is read both times and Take merges the
        // repeats.
        const Visiting visit(m_collecting, node);
        if (visit.Again())
            return result;
        // Set by the first step and read by the later ones. If that step fails before setting it,
        // it stays empty and no later branch matches.
        QString local;
        // Each step that fails is reported and the next one runs.
        ReportAndGoOn step(QStringLiteral("frmSXMLEdit@GetRealXMLNodeAttributesString"));
        // A return inside a step leaves only that step, so the steps pass the decision to stop
        // through this flag.
        bool done = false;
        step([&] {
            local = LocalPart(node.Text());
            if (local == QStringLiteral("attribute")) {
                result.push_back(Declared(node));
                done = true;
            }
        });
        if (done)
            return result;
        step([&] {
            if (local != QStringLiteral("element"))
                return;
            const QString type = Attribute(node, QStringLiteral("type"));
            if (type.isEmpty())
                return;
            // The named type comes before the element's own children, so what is declared inline
            // replaces it.
            if (TreeNode found = m_lookup.GetRefAttrNode(type))
                Take(result, AttributePairs(found));
        });
        // Ends childless nodes here, so the element branch below can read its first child without
        // a test. What the named type gave is kept.
        step([&] { done = node.Children() == 0; });
        if (done)
            return result;
        step([&] {
            if (local == QStringLiteral("complexType") || local == QStringLiteral("attributeGroup") ||
                local == QStringLiteral("complexContent") || local == QStringLiteral("simpleContent")) {
                Walk(node.Child(), result);
            } else if (local == QStringLiteral("extension") || local == QStringLiteral("restriction")) {
                const QString base = Attribute(node, QStringLiteral("base"));
                // Base first, own declarations after: if the base gives a string attribute `a` as
                // "Abc" and the extension declares it as boolean, the result is a="1".
                if (TreeNode found = base.isEmpty() ? TreeNode() : m_lookup.GetRefAttrNode(base))
                    Take(result, AttributePairs(found));
                Walk(node.Child(), result);
            } else if (local == QStringLiteral("element")) {
                // Attributes are looked for only in a complex type that is
                // the element's first child.
                const TreeNode first = node.Child();
                // Walk passes over a complexType, so its children have to be handed in directly.
                if (LocalPart(first.Text()) == QStringLiteral("complexType"))
                    Walk(first.Child(), result);
                else
                    Walk(first, result);
            }
        });
        return result;
    }

    // Reads the node and its following siblings. Other constructs, such as a sequence, are passed
    // over, so the attributes of nested elements do not land on this one. Each child has its own
    // try, so a failure loses that child's pairs and not those of its siblings.
    void Walk(TreeNode child, Pairs& result)
    {
        for (; child; child = child.Next()) {
            try {
                const QString local = LocalPart(child.Text());
                if (local == QStringLiteral("attribute")) {
                    if (!Attribute(child, QStringLiteral("name")).isEmpty()) {
                        Take(result, {Declared(child)});
                    } else {
                        const QString ref = Attribute(child, QStringLiteral("ref"));
                        if (!ref.isEmpty())
                            Take(result, AttributePairs(m_lookup.GetRefAttrNode(ref)));
                    }
                } else if (local == QStringLiteral("attributeGroup")) {
                    const QString ref = Attribute(child, QStringLiteral("ref"));
                    if (!ref.isEmpty())
                        Take(result, AttributePairs(m_lookup.GetRefAttrGroupNode(ref)));
                } else if (local == QStringLiteral("simpleContent") || local == QStringLiteral("complexContent")) {
                    const TreeNode first = child.Child();
                    if (first && first.Children() > 0)
                        Take(result, AttributePairs(child));
                } else if (local == QStringLiteral("restriction") || local == QStringLiteral("extension")) {
                    // A content node comes through here too: its AttributePairs call walks its
                    // children, and the extension or restriction found there brings in the base.
                    Take(result, AttributePairs(child));
                }
            } catch (...) {
                ReportCurrentError(QStringLiteral("frmSXMLEdit@GetRealXMLNodeAttributesString"));
            }
        }
    }

    // The attribute's name, and the sample of its type or of its anonymous
    // simple type.
    Pair Declared(TreeNode attribute)
    {
        const QString type = Attribute(attribute, QStringLiteral("type"));
        // An attribute has no text node of its own in the sample tree, so the facet that gave its
        // value is dropped. The pair is made even when no sample is found, with an empty value.
        TreeNode none;
        QString value = type.isEmpty() ? SimpleType(attribute, none) : Data(LocalPart(type), none);
        return {Attribute(attribute, QStringLiteral("name")), std::move(value)};
    }

    const SchemaLookup& m_lookup;
    std::vector<uint32_t> m_types;       // simple types whose sample is being made
    std::vector<uint32_t> m_collecting;  // declarations whose attributes are being collected
};

}  // namespace

QString GetSampleData(const SchemaLookup& lookup, const QString& typeName, TreeNode& link)
{
    return Samples(lookup).Data(typeName, link);
}

QString GetSimpleTypeSample(const SchemaLookup& lookup, TreeNode node, TreeNode& link)
{
    return Samples(lookup).SimpleType(node, link);
}

QString GetEnumerationSample(TreeNode node)
{
    try {
        return Attribute(node, kValue);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetEnumerationSample"));
    }
    return QString();
}

// Catches its own errors, so SimpleType gets an empty text from a failing pattern and not an
// exception.
QString GetPatternSample(TreeNode node)
{
    try {
        return GenerateSampleByPattern(Attribute(node, kValue));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@GetPatternSample"));
    }
    return QString();
}

QString GetRealXMLNodeAttributesString(const SchemaLookup& lookup, TreeNode node)
{
    return Samples(lookup).Attributes(node);
}
