/*
 * Keeps a tree of nodes as fixed-size records in chunks, linked by slot number, with slot 0 as the
 * hidden parent of the top nodes. TreeNode is a handle of store and slot, and its methods pass
 * checkedId before they touch the record. Captions and image pairs are shared and counted, Tags
 * are packed into blocks and compacted when many bytes are dead, and number keys are found through
 * a run, a table by serial or a hash table. Adding goes through newRecord, the key tables and
 * link; removing goes through unlink and freeSubtree. Observers hear of single changes outside
 * BeginUpdate and EndUpdate, and of a reset around them.
 */
#include "platform/treestore.h"

#include "platform/error.h"
#include "platform/nodekeytext.h"

#include <algorithm>
#include <cstring>

namespace {

// Slot 0 is the record above the top nodes, so 0 in a link can mean no node: a top node's parent
// is 0, and so is the next of a last child.
constexpr uint32_t kNone = 0;

AppError notFound() { return AppError::FromNumber(ErrNo::ElementNotFound); }

// Bytes of a Tag block, and the Tags that get a block of their own. A Tag's
// place holds its offset in a block in 16-bit words (19 bits) and the block
// after it (13 bits, counted from 1).
constexpr unsigned kTagOffsetBits = 19;
// 2 << 19 is 1,048,576 bytes: 19 bits of offset count 524,288 words of two bytes.
constexpr uint32_t kTagBlockBytes = 2u << kTagOffsetBits;
// Thirteen bits give block numbers up to 8,191; as they count from 1, a place of 0 is free to mean
// that a record has no Tag.
constexpr std::size_t kTagBlockLimit = (std::size_t(1) << (32 - kTagOffsetBits)) - 1;
// Tags of 262,144 bytes or more go to a block of their own, so the end left unused when a shared
// block is closed stays smaller than that.
constexpr uint32_t kOwnBlockBytes = kTagBlockBytes / 4;
// A Tag's first word: length << 1 | wide, or kLongTag | wide and the length
// in the next 32 bits.
constexpr uint16_t kLongTag = 0xFFFE;
// The limit is 32,767. The longest short length, 32,766, gives the word 65,532 or, wide, 65,533,
// both below kLongTag, so ReadHead can tell the two forms apart.
constexpr uint32_t kShortTagLimit = kLongTag >> 1;  // lengths below it are short

// Where a Tag's characters start and how many there are.
struct TagHead {
    const unsigned char* chars;
    uint32_t length;
    bool wide;
    // The room the Tag takes in its block, head included, rounded up to an even number as make was
    // asked for it: three narrow characters take 2 + 3, so 6 bytes; three wide ones take 8.
    // Release and Copy depend on getting the same figure as Add.
    std::size_t Bytes(const unsigned char* start) const
    {
        return (std::size_t(chars - start) + std::size_t(length) * (wide ? 2 : 1) + 1) & ~std::size_t(1);
    }
};

// Reads the head back: the word 6 is three narrow characters and 7 is three wide ones. The long
// length is copied out with memcpy because it starts two bytes into the Tag, where a 32-bit value
// need not be aligned.
inline TagHead ReadHead(const unsigned char* p)
{
    uint16_t word;
    std::memcpy(&word, p, sizeof word);
    if (word < kLongTag)
        return {p + 2, uint32_t(word >> 1), bool(word & 1)};
    uint32_t length;
    std::memcpy(&length, p + 2, sizeof length);
    return {p + 6, length, bool(word & 1)};
}

// Where `needle` first occurs in the Latin-1 text, -1 when nowhere.
qsizetype FindInLatin1(const unsigned char* text, qsizetype size, QStringView needle)
{
    const qsizetype m = needle.size();
    if (m == 0)
        return 0;
    // A first character above 0xFF cannot occur in Latin-1 text. Later ones need no such test,
    // since the comparison below fails on them.
    if (m > size || needle[0].unicode() > 0xFF)
        return -1;
    const auto first = int(needle[0].unicode());
    const char16_t* rest = needle.utf16();
    // With 5 characters of text and a needle of 2, starts 0 to 3 are tried, so p[k] stays within
    // the text.
    const unsigned char* end = text + (size - m) + 1;  // past the last place it could start
    for (const unsigned char* p = text; p < end; ++p) {
        p = static_cast<const unsigned char*>(std::memchr(p, first, std::size_t(end - p)));
        if (!p)
            return -1;
        qsizetype k = 1;
        while (k < m && p[k] == rest[k])
            ++k;
        if (k == m)
            return p - text;
    }
    return -1;
}

// Serials that a table by serial may leave out before a key goes to the
// hash table instead (a loader makes a key for a node it does not add).
constexpr uint32_t kSerialGap = 64;

// Counts, for as long as it lives, that the observer is being told of a
// change about to be made.
class Telling {
public:
    explicit Telling(int& depth) : m_depth(depth) { ++m_depth; }
    // Runs also when the observer throws, so the store does not stay closed to additions and
    // removals.
    ~Telling() { --m_depth; }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;

private:
    int& m_depth;
};

}  // namespace

// Read for every Tag handed out: kept where the compiler can inline them.
inline const unsigned char* TreeStore::TagBlocks::at(uint32_t place) const
{
    // Splits a place into block and byte offset: 524,291 is 1 << 19 plus 3, thus block 0 (number
    // 1) at byte 6.
    return blocks[(place >> kTagOffsetBits) - 1].get() + (std::size_t(place & ((1u << kTagOffsetBits) - 1)) << 1);
}

// The view points into the block and copies nothing, so it does not outlast compactTags or Clear.
// Places count in words and heads are 2 or 6 bytes, so wide characters start at an even offset.
inline TreeTagView TreeStore::TagBlocks::View(uint32_t place) const
{
    const TagHead head = ReadHead(at(place));
    if (head.wide)
        return TreeTagView(QStringView(reinterpret_cast<const char16_t*>(head.chars), qsizetype(head.length)));
    return TreeTagView(QLatin1StringView(reinterpret_cast<const char*>(head.chars), qsizetype(head.length)));
}

inline TreeTagView TreeStore::tagOf(const Rec& r) const { return r.tag ? m_tags.View(r.tag) : TreeTagView(); }

// ---------------------------------------------------------------- TreeTagView

TreeTagView TreeTagView::left(qsizetype n) const
{
    // A negative n, or one at or past the end, leaves the view whole.
    TreeTagView part = *this;
    if (n >= 0 && n < m_size)
        part.m_size = n;
    return part;
}

bool TreeTagView::startsWith(QStringView text) const
{
    if (m_wide)
        return utf16().startsWith(text);
    if (text.size() > m_size)
        return false;
    // Latin-1 codes equal the first 256 UTF-16 units, so a byte can be compared with a unit
    // directly; a unit above 0xFF matches nothing.
    const auto* chars = static_cast<const unsigned char*>(m_data);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i] != text.utf16()[i])
            return false;
    return true;
}

bool TreeTagView::contains(QStringView text) const
{
    if (m_wide)
        return utf16().contains(text);
    return FindInLatin1(static_cast<const unsigned char*>(m_data), m_size, text) >= 0;
}

QString TreeTagView::toString() const
{
    if (m_size == 0)
        return {};
    return m_wide ? utf16().toString() : QString::fromLatin1(latin1());
}

bool operator==(const TreeTagView& a, QStringView b)
{
    if (a.m_size != b.size())
        return false;
    // The sizes are equal here, so a narrow Tag that starts with the text is the text.
    return a.m_wide ? a.utf16() == b : a.startsWith(b);
}

// ---------------------------------------------------------------- TreeNode

TreeStore& TreeNode::st() const
{
    // A handle to nothing: the platform's "object not set".
    if (!m_store)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *m_store;
}

QString TreeNode::Key() const { return st().keyOf(st().checkedId(*this)); }

bool TreeNode::HasNodeKey() const
{
    return (st().rec(st().checkedId(*this)).flags & TreeStore::fNodeKey);
}

int TreeNode::KeyNodeType() const
{
    if (!HasNodeKey())
        return -1;
    // HasNodeKey has checked the handle, so m_id can be used directly. Types given to a number key
    // are 0 or more, which leaves -1 to mean a node without one.
    return st().rec(m_id).type;
}

int64_t TreeNode::KeySerial() const
{
    if (!HasNodeKey())
        return -1;
    return st().serialOf(m_id);
}

QString TreeNode::Text() const
{
    TreeStore& s = st();
    return s.textOf(s.rec(s.checkedId(*this)));
}

void TreeNode::SetText(const QString& text)
{
    TreeStore& s = st();
    const uint32_t id = s.checkedId(*this);
    s.setCaption(s.rec(id), s.Caption(text));
    s.notifyChanged(*this);
}

// Stores no text: the record's caption word gets the kTextFromTag mark and a length, and textOf
// builds the caption from the Tag when it is asked for. A negative maxLength takes the whole Tag,
// and larger values are cut to kWholeTag so that the number stays clear of the mark.
void TreeNode::SetTextFromTag(int maxLength)
{
    TreeStore& s = st();
    const uint32_t id = s.checkedId(*this);
    const uint32_t length = maxLength < 0 ? TreeStore::kWholeTag
                                          : std::min<uint32_t>(uint32_t(maxLength), TreeStore::kWholeTag);
    s.setCaption(s.rec(id), TreeStore::kTextFromTag | length);
    s.notifyChanged(*this);
}

void TreeNode::SetKey(const QString& key)
{
    // An unchanged key passes without an error, and a key held by another node throws before the
    // observer is told.
    st().setKey(st().checkedId(*this), key);
    st().notifyChanged(*this);
}

TreeTagView TreeNode::TagView() const
{
    const TreeStore& s = st();
    return s.tagOf(s.rec(s.checkedId(*this)));
}

QString TreeNode::Tag() const
{
    const TreeStore& s = st();
    return s.tagOf(s.rec(s.checkedId(*this))).toString();
}

void TreeNode::SetTag(const QString& tag) { SetTag(QStringView(tag)); }

void TreeNode::SetTag(QStringView tag)
{
    TreeStore& s = st();
    s.setTag(s.checkedId(*this), tag);
    s.notifyChanged(*this);
}

QString TreeNode::Image() const
{
    const TreeStore& s = st();
    return s.ImageKeyAt(s.m_imagePairs[s.rec(s.checkedId(*this)).images].image);
}

void TreeNode::SetImage(const QString& key)
{
    TreeStore& s = st();
    TreeStore::Rec& r = s.rec(s.checkedId(*this));
    // A pair of images is shared by the nodes that show it, so it is not written in place: the
    // node moves to the pair made of the new image and its present selected image.
    s.setImages(r, uint16_t(s.ImageKeyIndex(key)), s.m_imagePairs[r.images].selected);
    s.notifyChanged(*this);
}

QString TreeNode::SelectedImage() const
{
    const TreeStore& s = st();
    return s.ImageKeyAt(s.m_imagePairs[s.rec(s.checkedId(*this)).images].selected);
}

void TreeNode::SetSelectedImage(const QString& key)
{
    TreeStore& s = st();
    TreeStore::Rec& r = s.rec(s.checkedId(*this));
    s.setImages(r, s.m_imagePairs[r.images].image, uint16_t(s.ImageKeyIndex(key)));
    s.notifyChanged(*this);
}

bool TreeNode::Expanded() const { return st().rec(st().checkedId(*this)).flags & TreeStore::fExpanded; }

void TreeNode::SetExpanded(bool expanded)
{
    auto& r = st().rec(st().checkedId(*this));
    const bool was = r.flags & TreeStore::fExpanded;
    if (expanded)
        r.flags |= TreeStore::fExpanded;
    else
        r.flags &= uint8_t(~TreeStore::fExpanded);
    // Told only when the flag really changed, which stops a view and the store from answering each
    // other without end. During an update the flag is just stored, and the reset at its end brings
    // the view up to date.
    if (was != expanded && st().m_observer && !st().InUpdate())
        st().m_observer->ExpandedChanged(*this);
}

bool TreeNode::Selected() const { return st().m_selected == st().checkedId(*this); }

void TreeNode::SetSelected(bool selected)
{
    // Called for its exception alone: a handle that is no longer good throws even where nothing
    // would be deselected.
    st().checkedId(*this);
    if (selected)
        st().SetSelectedItem(*this);
    else if (st().m_selected == m_id)
        st().SetSelectedItem(TreeNode());
}

TreeNode TreeNode::Parent() const { return st().node(st().rec(st().checkedId(*this)).parent); }
TreeNode TreeNode::Child() const { return st().node(st().rec(st().checkedId(*this)).first); }
TreeNode TreeNode::LastChild() const { return st().node(st().lastOf(st().rec(st().checkedId(*this)))); }
TreeNode TreeNode::Next() const { return st().node(st().rec(st().checkedId(*this)).next); }
TreeNode TreeNode::Previous() const { return st().node(st().prevOf(st().checkedId(*this))); }

TreeNode TreeNode::FirstSibling() const
{
    // Works for top nodes too, since their parent field names record 0, whose first child is the
    // first top node.
    return st().node(st().rec(st().rec(st().checkedId(*this)).parent).first);
}

TreeNode TreeNode::LastSibling() const
{
    return st().node(st().lastOf(st().rec(st().rec(st().checkedId(*this)).parent)));
}

TreeNode TreeNode::Root() const
{
    uint32_t id = st().checkedId(*this);
    while (st().rec(id).parent != kNone)
        id = st().rec(id).parent;
    return st().node(id);
}

int TreeNode::Children() const { return int(st().countOf(st().rec(st().checkedId(*this)))); }

int TreeNode::Row() const { return st().rowOf(st().checkedId(*this)); }

// ---------------------------------------------------------------- TreeStore

TreeStore::TreeStore()
{
    // Entry 0 of the records, captions, image keys and image pairs is made here and stands for the
    // empty case. A fresh record, whose fields are zero, therefore has an empty caption and no
    // images without a special test.
    m_chunks.push_back(MakeBlock<Rec>(kFirstChunkSize, nullptr));
    m_lastChunkSize = kFirstChunkSize;
    m_slotCount = 1;
    rec(0) = Rec();
    rec(0).flags = fAlive | fRowsValid;
    m_captions.push_back(CaptionEntry());
    m_imageKeys << QString();
    m_imagePairs.push_back(ImagePair());
}

TreeStore::~TreeStore() = default;

void TreeStore::notifyChanged(TreeNode n)
{
    // Counted during an update and without an observer as well, so the number shows that nodes
    // changed even when nobody was told.
    ++m_nodeChanges;
    if (m_observer && m_updateDepth == 0)
        m_observer->Changed(n);
}

// Turns a handle into a slot, or throws for a null handle, one of another store, a slot past the
// end or a slot set free. A slot already given to a later node passes, so a holder that waits
// across removals should keep the key, as HeldTreeNode does.
uint32_t TreeStore::checkedId(TreeNode n) const
{
    if (n.m_id == kNone || n.m_store != this || n.m_id >= m_slotCount || !(rec(n.m_id).flags & fAlive))
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return n.m_id;
}

int TreeStore::ImageKeyIndex(const QString& key)
{
    if (key.isEmpty())
        return 0;
    // Builders pass the same few keys over and over, mostly the very same
    // strings: look at the last ones first, by identity, then by content.
    for (const auto& [k, index] : m_recentImages)
        if (index != 0 && k.constData() == key.constData() && k.size() == key.size())
            return index;
    for (const auto& [k, index] : m_recentImages)
        if (index != 0 && k == key)
            return index;
    auto it = m_imageIndex.constFind(key);
    if (it != m_imageIndex.constEnd()) {
        // The remembered entry holds its own copy of the string, which keeps the characters alive,
        // so a match by address above cannot be a different text at a reused address. A new key
        // enters this short list the second time it is asked for.
        m_recentImages[m_recentNext] = {key, it.value()};
        m_recentNext = (m_recentNext + 1) % m_recentImages.size();
        return it.value();
    }
    // Indexes are held in 16 bits and 0 is the empty key.
    if (m_imageKeys.size() >= 0xFFFF)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    const auto index = uint16_t(m_imageKeys.size());
    m_imageKeys << key;
    m_imageIndex.insert(key, index);
    return index;
}

// Gives the number of the pair, making it if needed, but does not count a node for it: setImages
// and newRecord do that. The number has to fit the one byte a record has for it.
uint8_t TreeStore::imagePair(uint16_t image, uint16_t selectedImage)
{
    if (image == 0 && selectedImage == 0)
        return 0;
    // A builder gives the same few pairs over and over: they are looked for
    // first where they were last found.
    const uint32_t key = uint32_t(image) << 16 | selectedImage;
    uint8_t& recent = m_recentImagePairs[(key * 0x9E3779B1u) >> (32 - kRecentImagePairBits)];
    // A remembered number is only a guess, for its pair may have been given to other images since;
    // the contents decide.
    if (m_imagePairs[recent].image == image && m_imagePairs[recent].selected == selectedImage)
        return recent;
    auto it = m_imagePairIndex.constFind(key);
    uint8_t index;
    if (it != m_imagePairIndex.constEnd()) {
        index = it.value();
    } else {
        std::size_t free = m_imagePairs.size();
        if (free > 0xFF) {
            // A pair no node shows any more is given to the new one.
            free = 1;
            while (free <= 0xFF && m_imagePairs[free].nodes != 0)
                ++free;
            if (free > 0xFF)
                throw AppError(ErrNo::InvalidPropertyValue,
                               QStringLiteral("A tree shows at most 255 pairs of images at a time."));
            // The reference names the entry that is overwritten two steps on, so the old pair
            // leaves the index first; otherwise its key would lead to the new images.
            const ImagePair& old = m_imagePairs[free];
            m_imagePairIndex.remove(uint32_t(old.image) << 16 | old.selected);
            m_imagePairs[free] = ImagePair{image, selectedImage, 0};
        } else {
            m_imagePairs.push_back(ImagePair{image, selectedImage, 0});
        }
        index = uint8_t(free);
        m_imagePairIndex.insert(key, index);
    }
    recent = index;
    return index;
}

void TreeStore::setImages(Rec& r, uint16_t image, uint16_t selectedImage)
{
    // Looked up before the counts change: if it throws, the record and the counts stay as they
    // were. The record still counts for its old pair, so that pair cannot be the one given away.
    const uint8_t pair = imagePair(image, selectedImage);
    ++m_imagePairs[pair].nodes;
    --m_imagePairs[r.images].nodes;
    r.images = pair;
}

// ---------------------------------------------------------------- captions and Tags

TreeStore::CaptionId TreeStore::Caption(const QString& text)
{
    // Gives the number under which the text is shared. A new entry counts no nodes until a record
    // takes it, and dropUnusedCaptions lets go entries without nodes, so a number kept for long
    // should be one that a node shows.
    if (text.isEmpty())
        return 0;
    // As with image keys: builders pass the same names over and over. A
    // caption found again by the address of its characters is the one that
    // holds them (it keeps them alive), so it cannot be another text.
    const auto address = uint64_t(reinterpret_cast<uintptr_t>(text.constData()));
    // The multiplication spreads the address and its top bits choose the place. The low four bits
    // are dropped first, as they differ little between allocated strings.
    uint32_t& recent = m_recentCaptions[(address >> 4) * 0x9E3779B97F4A7C15ull >> (64 - kRecentCaptionBits)];
    if (recent != 0 && recent < m_captions.size() && m_captions[recent].text.constData() == text.constData() &&
        m_captions[recent].text.size() == text.size())
        return recent;
    uint32_t index;
    auto it = m_captionIndex.constFind(text);
    if (it != m_captionIndex.constEnd()) {
        index = it.value();
    } else {
        if (!m_freeCaptions.empty()) {
            index = m_freeCaptions.back();
            m_freeCaptions.pop_back();
            m_captions[index] = CaptionEntry{text, 0};
        } else {
            // Caption numbers stay below kTextFromTag, since that bit in a record's caption word
            // means that the text comes from the Tag.
            if (m_captions.size() >= kTextFromTag)
                throw AppError::FromNumber(7);
            index = uint32_t(m_captions.size());
            m_captions.push_back(CaptionEntry{text, 0});
        }
        m_captionIndex.insert(text, index);
    }
    // Remembered only if the entry holds these very characters. An equal text at another address
    // would fail the address test above each time, so it is left to the index.
    if (m_captions[index].text.constData() == text.constData())
        recent = index;
    return index;
}

void TreeStore::releaseCaption(uint32_t caption)
{
    // Neither the empty caption nor one made from the Tag has a counted entry.
    if (caption == 0 || (caption & kTextFromTag))
        return;
    CaptionEntry& c = m_captions[caption];
    // The sweep waits for more than 1,024 unused captions and more than half of the table: with
    // 1,500 entries it starts at 1,025 unused, with 10,000 at 5,001. Its walk over the whole table
    // is thus spread over many releases.
    if (c.nodes > 0 && --c.nodes == 0 && ++m_unusedCaptions > 1024 && m_unusedCaptions > m_captions.size() / 2)
        dropUnusedCaptions();
}

// Captions no node shows any more are let go now and then, not one by one: a
// caption often goes and comes back at once (a text node's "#text" before
// its caption is made from its Tag).
void TreeStore::dropUnusedCaptions()
{
    for (uint32_t i = 1; i < m_captions.size(); ++i) {
        CaptionEntry& c = m_captions[i];
        // A null text marks an entry already on the free list, which must not be put there twice,
        // or two captions would share one number.
        if (c.nodes == 0 && !c.text.isNull()) {
            m_captionIndex.remove(c.text);
            c.text = QString();
            m_freeCaptions.push_back(i);
        }
    }
    m_recentCaptions = {};
    m_unusedCaptions = 0;
}

void TreeStore::setCaption(Rec& r, uint32_t caption)
{
    // Taken before the old one is released: if both are the same caption with one node, releasing
    // first could sweep the entry away while it is still wanted.
    retainCaption(caption);
    releaseCaption(r.text);
    r.text = caption;
}

QString TreeStore::textOf(const Rec& r) const
{
    if (!(r.text & kTextFromTag))
        return m_captions[r.text].text;
    const TreeTagView tag = tagOf(r);
    const uint32_t length = r.text & ~kTextFromTag;
    // With a length of 5 the Tag "abcdefg" shows as "abcde..." and "abc" as it is.
    if (length < uint32_t(tag.size()))
        return tag.left(length).toString() + QStringLiteral("...");
    return tag.toString();
}

std::size_t TreeStore::TagBlocks::Footprint(uint32_t place) const
{
    const unsigned char* p = at(place);
    return ReadHead(p).Bytes(p);
}

void TreeStore::TagBlocks::Release(uint32_t place)
{
    // The bytes are not reused, just moved from live to dead. The footprint is read from the Tag
    // itself, so a place may be released once only.
    const std::size_t bytes = Footprint(place);
    live -= bytes;
    dead += bytes;
}

// Sets room aside and gives its place together with the address to write to. The size has to be
// even, because the place keeps half the byte offset.
std::pair<uint32_t, unsigned char*> TreeStore::TagBlocks::make(std::size_t bytes)
{
    live += bytes;
    std::size_t block;
    uint32_t offset = 0;
    if (bytes >= kOwnBlockBytes) {
        // A long Tag gets a block of its own.
        if (blocks.size() >= kTagBlockLimit)
            throw AppError::FromNumber(7);
        // The current shared block stays current, so short Tags go on filling it after a long one.
        block = blocks.size();
        blocks.push_back(MakeBlock<unsigned char>(bytes, arena.get()));
    } else {
        if (current == kNoBlock || kTagBlockBytes - used < bytes) {
            if (blocks.size() >= kTagBlockLimit)
                throw AppError::FromNumber(7);
            // The unused end counts as dead, so that compactTags can be called for by it too.
            if (current != kNoBlock)
                dead += kTagBlockBytes - used;  // the end of a block left unused
            current = blocks.size();
            blocks.push_back(MakeBlock<unsigned char>(kTagBlockBytes, arena.get()));
            used = 0;
        }
        block = current;
        offset = used;
        used += uint32_t(bytes);
    }
    // Byte 6 of the second block, index 1, gives 2 << 19 plus 3, or 1,048,579.
    return {uint32_t(block + 1) << kTagOffsetBits | (offset >> 1), blocks[block].get() + offset};
}

// Undoes the latest make and no earlier one, and must be given the same size so that it takes the
// same branch. A shared block opened by that make stays, empty, for the next Tag.
void TreeStore::TagBlocks::unmake(std::size_t bytes)
{
    live -= bytes;
    if (bytes >= kOwnBlockBytes)
        blocks.pop_back();
    else
        used -= uint32_t(bytes);
}

uint32_t TreeStore::TagBlocks::Add(QLatin1StringView text)
{
    const auto n = std::size_t(text.size());
    if (n > UINT32_MAX)
        throw AppError::FromNumber(7);
    const std::size_t head = n < kShortTagLimit ? 2 : 6;
    // The characters need no end mark; the one added byte rounds up: five characters with a short
    // head make 7 bytes and take 8.
    const auto [place, p] = make((head + n + 1) & ~std::size_t(1));
    if (head == 2) {
        const auto word = uint16_t(n << 1);
        std::memcpy(p, &word, sizeof word);
    } else {
        const auto word = kLongTag;
        const auto length = uint32_t(n);
        std::memcpy(p, &word, sizeof word);
        std::memcpy(p + 2, &length, sizeof length);
    }
    std::memcpy(p + head, text.data(), n);
    return place;
}

uint32_t TreeStore::TagBlocks::Add(QStringView text)
{
    const auto n = std::size_t(text.size());
    if (n > UINT32_MAX)
        throw AppError::FromNumber(7);
    const char16_t* units = text.utf16();
    const std::size_t head = n < kShortTagLimit ? 2 : 6;
    // The head is written last because the width is known only when the characters have been read.
    const auto writeHead = [&](unsigned char* p, bool wide) {
        const auto flag = uint16_t(wide ? 1 : 0);
        if (head == 2) {
            const auto word = uint16_t(n << 1 | flag);
            std::memcpy(p, &word, sizeof word);
        } else {
            const auto word = uint16_t(kLongTag | flag);
            const auto length = uint32_t(n);
            std::memcpy(p, &word, sizeof word);
            std::memcpy(p + 2, &length, sizeof length);
        }
    };
    // Most Tags are Latin-1: written narrow as they are read, in one pass.
    // A wider character found on the way gives the room back, and the Tag
    // is written wide.
    const std::size_t narrowBytes = (head + n + 1) & ~std::size_t(1);
    const auto [narrowPlace, q] = make(narrowBytes);
    // The units are gathered with OR, so one test after the loop tells whether some unit was above
    // 0xFF. Those were cut to a byte on the way, which does no harm since the narrow copy is then
    // given up.
    char16_t all = 0;
    unsigned char* chars = q + head;
    for (std::size_t i = 0; i < n; ++i) {
        all |= units[i];
        chars[i] = static_cast<unsigned char>(units[i]);
    }
    if (all <= 0xFF) {
        writeHead(q, false);
        return narrowPlace;
    }
    // Given back before the wide room is taken, so nothing is wasted: for three characters of
    // which one is wide, 6 bytes are returned and 8 taken.
    unmake(narrowBytes);
    const auto [place, p] = make((head + n * 2 + 1) & ~std::size_t(1));
    writeHead(p, true);
    std::memcpy(p + head, units, n * sizeof(char16_t));
    return place;
}

uint32_t TreeStore::TagBlocks::Copy(const TagBlocks& from, uint32_t place)
{
    const unsigned char* source = from.at(place);
    const std::size_t bytes = ReadHead(source).Bytes(source);
    const auto [copy, p] = make(bytes);
    // The head and the characters hold no address, so the bytes can be copied as they are.
    std::memcpy(p, source, bytes);
    return copy;
}

void TreeStore::setTag(uint32_t id, QStringView tag)
{
    Rec& r = rec(id);
    // A caption made from the Tag stays the one it was.
    if (r.text & kTextFromTag)
        setCaption(r, Caption(textOf(r)));
    if (r.tag)
        m_tags.Release(r.tag);
    // Cleared before Add, which may throw: the record must not go on naming a Tag already counted
    // as dead, or it would be released twice.
    r.tag = 0;
    if (!tag.isEmpty())
        r.tag = m_tags.Add(tag);
    // More than 4 MiB dead and more dead than live: the copying then costs less than the bytes it
    // frees.
    if (m_tags.dead > (uint64_t(4) << 20) && m_tags.dead > m_tags.live)
        compactTags();
}

// Makes the blocks anew with the Tags in use only.
void TreeStore::compactTags()
{
    // Places change here, so every live record gets its new one, and views handed out earlier by
    // TagView lose their characters when the old blocks go.
    TagBlocks fresh;
    if (m_tags.arena)
        fresh.arena = std::make_unique<BlockArena>();
    for (uint32_t id = 1; id < m_slotCount; ++id) {
        Rec& r = rec(id);
        if ((r.flags & fAlive) && r.tag)
            r.tag = fresh.Copy(m_tags, r.tag);
    }
    m_tags = std::move(fresh);
}

void TreeStore::releaseRecord(Rec& r)
{
    // Gives back the record's shares in the caption, the Tag blocks and the image pair. Its key is
    // not touched; freeSubtree takes that out first.
    releaseCaption(r.text);
    if (r.tag)
        m_tags.Release(r.tag);
    --m_imagePairs[r.images].nodes;
}

// ---------------------------------------------------------------- nodes

bool TreeStore::parseNodeKey(const QString& key, int16_t& type, int32_t& serial)
{
    // Reads "<type>serial": "<3>12" gives type 3 and serial 12. "<3>", "<3>012" and "<3>12x" are
    // refused and count as plain string keys. Without the rule on leading zeros two texts would
    // name one node, and keyOf could give back only one of them. The results are written on
    // success alone.
    const int n = int(key.size());
    if (n < 4 || key[0] != u'<')
        return false;
    int i = 1;
    auto readNumber = [&](int64_t limit, int64_t& value) {
        const int start = i;
        value = 0;
        while (i < n && key[i] >= u'0' && key[i] <= u'9') {
            value = value * 10 + (key[i].unicode() - u'0');
            // Tested after each digit, so a long row of digits stops before it can overflow.
            if (value > limit)
                return false;
            ++i;
        }
        if (i == start)
            return false;
        if (key[start] == u'0' && i - start > 1)  // leading zero: not the canonical form
            return false;
        return true;
    };
    int64_t t = 0, s = 0;
    if (!readNumber(32767, t) || i >= n || key[i] != u'>')
        return false;
    ++i;
    if (!readNumber(2147483647, s) || i != n)
        return false;
    type = int16_t(t);
    serial = int32_t(s);
    return true;
}

QString TreeStore::keyOf(uint32_t id) const
{
    const Rec& r = rec(id);
    if (r.flags & fNodeKey) {
        // Written in one go: keys are made for every row of a list.
        char16_t text[kNodeKeyTextRoom];
        const char16_t* end = WriteNodeKey(text, uint32_t(r.type), uint32_t(serialOf(id)));
        return QString(reinterpret_cast<const QChar*>(text), end - text);
    }
    if (r.flags & fStringKey)
        return m_stringKeyOf.value(id);
    return {};
}

uint32_t TreeStore::allocate()
{
    uint32_t id;
    if (m_freeList != kNone) {
        id = m_freeList;
        // Free slots are chained through their next field, the latest freed first; the link must
        // be read before the record is wiped.
        m_freeList = rec(id).next;
        rec(id) = Rec();
    } else {
        if (m_slotCount >= 0xFFFFFFF0u)
            throw AppError::FromNumber(7);
        id = m_slotCount;
        if ((id >> kChunkBits) >= m_chunks.size()) {
            m_chunks.push_back(MakeBlock<Rec>(std::size_t(1) << kChunkBits, m_recordArena.get()));
            m_lastChunkSize = 1u << kChunkBits;
        } else if ((id & kChunkMask) >= m_lastChunkSize) {
            // A small tree's only block grows by doubling, up to a whole one.
            const uint32_t size = std::min(m_lastChunkSize * 2, 1u << kChunkBits);
            // Growing moves the records, so a Rec reference taken before allocate may be left
            // dangling. newRecord takes its reference afterwards for that reason.
            auto grown = MakeBlock<Rec>(size, nullptr);
            std::copy(m_chunks.back().get(), m_chunks.back().get() + m_lastChunkSize, grown.get());
            m_chunks.back() = std::move(grown);
            m_lastChunkSize = size;
        }
        ++m_slotCount;
        rec(id) = Rec();
    }
    // A node without children has no row out of place, so its rows count as valid from the start.
    rec(id).flags = fAlive | fRowsValid;
    return id;
}

TreeNode TreeStore::Add(TreeNode relative, TreeRelationship relationship, const QString& key, const QString& text,
                        const QString& image, const QString& selectedImage)
{
    checkNotTelling();
    if (relationship < tvwFirst || relationship > tvwChildFirst)
        throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
    int16_t type = 0;
    int32_t serial = 0;
    // A string in the form of a number key is handled as one, so adding "<3>12" here and type 3
    // with serial 12 through AddKeyed meet as the same key.
    if (parseNodeKey(key, type, serial))
        return AddKeyed(relative, relationship, type, serial, text, image, selectedImage);

    if (!relative.IsNull())
        checkedId(relative);
    // The key is tested before the record is made, so a refused addition leaves no record behind.
    if (!key.isEmpty() && m_stringKeys.contains(key))
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    const uint16_t img = uint16_t(ImageKeyIndex(image));
    const uint16_t sel = uint16_t(ImageKeyIndex(selectedImage));
    const uint32_t id = newRecord(Caption(text), img, sel);
    if (!key.isEmpty()) {
        rec(id).flags |= fStringKey;
        m_stringKeys.insert(key, id);
        m_stringKeyOf.insert(id, key);
    }
    return insert(id, relative, relationship);
}

// Makes a record that is counted for its caption and images but has no key and no place in the
// tree yet; the caller adds both.
uint32_t TreeStore::newRecord(uint32_t caption, uint16_t image, uint16_t selectedImage)
{
    const uint32_t id = allocate();
    Rec& r = rec(id);
    retainCaption(caption);
    r.text = caption;
    r.images = imagePair(image, selectedImage);
    ++m_imagePairs[r.images].nodes;
    return id;
}

TreeNode TreeStore::AddKeyed(TreeNode relative, TreeRelationship relationship, int16_t type, int32_t serial,
                             const QString& text, const QString& image, const QString& selectedImage)
{
    checkNotTelling();
    if (!relative.IsNull())
        checkedId(relative);
    if (type < 0 || serial < 0 || relationship < tvwFirst || relationship > tvwChildFirst)
        throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
    if (findKey(type, serial) != kNone)
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    const uint16_t img = uint16_t(ImageKeyIndex(image));
    const uint16_t sel = uint16_t(ImageKeyIndex(selectedImage));
    const uint32_t id = newRecord(Caption(text), img, sel);
    Rec& r = rec(id);
    r.type = type;
    r.flags |= fNodeKey;
    // Must come before insertKey, which reads the serial back through serialOf.
    setSerial(id, serial);
    insertKey(id);
    return insert(id, relative, relationship);
}

void TreeStore::checkAppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                                 int selectedImage) const
{
    // Tests everything AppendKeyed needs without changing the store. A caption word with the
    // kTextFromTag mark is refused too, as it lies past the end of the captions.
    checkNotTelling();
    if (!parent.IsNull())
        checkedId(parent);
    if (type < 0 || serial < 0 || caption >= m_captions.size() || image < 0 || image >= m_imageKeys.size() ||
        selectedImage < 0 || selectedImage >= m_imageKeys.size())
        throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
    if (findKey(type, serial) != kNone)
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
}

TreeNode TreeStore::AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                                int selectedImage)
{
    checkAppendKeyed(parent, type, serial, caption, image, selectedImage);
    const uint32_t id = newRecord(caption, uint16_t(image), uint16_t(selectedImage));
    Rec& r = rec(id);
    r.type = type;
    r.flags |= fNodeKey;
    setSerial(id, serial);
    insertKey(id);
    // Without a parent, insert ignores the relationship and appends a top node.
    return insert(id, parent, parent.IsNull() ? tvwLast : tvwChild);
}

template <typename Tag>
TreeNode TreeStore::appendTagged(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                                 int selectedImage, Tag tag, int textFromTag)
{
    // A view that follows the store is told of each step, as the steps one
    // by one tell it.
    if (m_observer && m_updateDepth == 0) {
        // Here the node is added first and its Tag and caption follow as changes of their own,
        // since the observer has to learn of the row before it can be told of a change to it.
        TreeNode n = AppendKeyed(parent, type, serial, caption, image, selectedImage);
        n.SetTag(tag.toString());
        if (textFromTag >= 0)
            n.SetTextFromTag(textFromTag);
        return n;
    }
    checkAppendKeyed(parent, type, serial, caption, image, selectedImage);
    // The Tag first: a record made after it cannot be left without it.
    const uint32_t place = tag.isEmpty() ? 0 : m_tags.Add(tag);
    uint32_t id;
    try {
        // A caption taken from the Tag starts as 0, so the given caption is not counted for a node
        // that does not show it.
        id = newRecord(textFromTag >= 0 ? 0 : caption, uint16_t(image), uint16_t(selectedImage));
    } catch (...) {
        if (place)
            m_tags.Release(place);
        throw;
    }
    Rec& r = rec(id);
    r.type = type;
    r.flags |= fNodeKey;
    r.tag = place;
    setSerial(id, serial);
    // Written without setCaption: the word was 0 and the new one has no counted entry, so there is
    // nothing to retain or release.
    if (textFromTag >= 0)
        r.text = kTextFromTag | std::min<uint32_t>(uint32_t(textFromTag), kWholeTag);
    insertKey(id);
    // Links directly, since no observer has to be told on this path; the counters that insert and
    // the notices would raise are raised here.
    link(id, parent.IsNull() ? kNone : parent.m_id, kNone);
    ++m_count;
    ++m_nodeChanges;
    return node(id);
}

TreeNode TreeStore::AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                                int selectedImage, QStringView tag, int textFromTag)
{
    return appendTagged(parent, type, serial, caption, image, selectedImage, tag, textFromTag);
}

TreeNode TreeStore::AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                                int selectedImage, QLatin1StringView tag, int textFromTag)
{
    return appendTagged(parent, type, serial, caption, image, selectedImage, tag, textFromTag);
}

void TreeStore::setKey(uint32_t id, const QString& key)
{
    if (keyOf(id) == key)
        return;
    ++m_shape;
    int16_t type = 0;
    int32_t serial = 0;
    const bool nodeKey = parseNodeKey(key, type, serial);
    // Asked before the record is touched, so the node keeps its old key when the new one belongs
    // to another.
    const TreeNode other = Find(key);
    if (other && other.Id() != id)
        throw AppError::FromNumber(ErrNo::KeyNotUnique);
    Rec& r = rec(id);
    if (r.flags & fNodeKey) {
        // The order matters: eraseKey finds the entry by the serial, which dropSerial may throw
        // away.
        eraseKey(id);
        dropSerial(id);
    }
    if (r.flags & fStringKey)
        m_stringKeys.remove(m_stringKeyOf.take(id));
    r.flags &= uint8_t(~(fNodeKey | fStringKey));
    r.type = 0;
    if (nodeKey) {
        r.type = type;
        r.flags |= fNodeKey;
        setSerial(id, serial);
        insertKey(id);
    } else if (!key.isEmpty()) {
        r.flags |= fStringKey;
        m_stringKeys.insert(key, id);
        m_stringKeyOf.insert(id, key);
    }
}

TreeNode TreeStore::insert(uint32_t id, TreeNode relative, TreeRelationship relationship)
{
    // Turns the relationship into a parent and the sibling to stand before. With no relative both
    // stay 0, which means the end of the top nodes.
    uint32_t parent = kNone;
    uint32_t before = kNone;  // 0: append
    const uint32_t rel = relative.IsNull() ? kNone : relative.m_id;
    if (rel != kNone) {
        switch (relationship) {
        case tvwFirst:
            parent = rec(rel).parent;
            before = rec(parent).first;
            break;
        case tvwLast:
            parent = rec(rel).parent;
            break;
        case tvwNext:
            parent = rec(rel).parent;
            // The next of a last sibling is 0, so this becomes an append by itself.
            before = rec(rel).next;
            break;
        case tvwPrevious:
            parent = rec(rel).parent;
            before = rel;
            break;
        case tvwChild:
            parent = rel;
            break;
        case tvwChildFirst:
            parent = rel;
            before = rec(rel).first;
            break;
        default:
            break;
        }
    }
    const bool notify = m_observer && m_updateDepth == 0;
    if (notify) {
        // The observer is given the row the node will have: the count when it is appended, else
        // the present row of the sibling it pushes down.
        int row = int(countOf(rec(parent)));
        if (before != kNone)
            row = rowOf(before);
        // While told, the observer still sees the old tree. An addition or removal at that moment
        // would make the announced row wrong, so checkNotTelling refuses it.
        const Telling telling(m_telling);
        m_observer->AboutToInsert(node(parent), row);
    }
    link(id, parent, before);
    ++m_count;
    if (notify)
        m_observer->Inserted();
    return node(id);
}

void TreeStore::link(uint32_t id, uint32_t parent, uint32_t before)
{
    ++m_shape;
    Rec& p = rec(parent);
    Rec& r = rec(id);
    // Read before anything is linked, because the count lives in the row field of the first child,
    // which changes below.
    const uint32_t count = countOf(p);
    r.parent = parent;
    if (before == kNone) {
        r.next = kNone;
        if (p.first != kNone) {
            Rec& first = rec(p.first);
            // Appending takes constant time, since the first child's prev is the last child. For A
            // and B, A.prev is B and A.row is 2; after C is appended, A.prev is C, A.row is 3,
            // B.next is C and C.row is 2.
            r.prev = first.prev;
            rec(first.prev).next = id;
            first.prev = id;
            r.row = count;  // stays right when the rows are numbered
            first.row = count + 1;
        } else {
            p.first = id;
            r.prev = id;  // the first child is also the last
            r.row = 1;
        }
    } else {
        Rec& b = rec(before);
        r.next = before;
        r.prev = b.prev;  // before the first: the last
        if (p.first == before) {
            p.first = id;
            r.row = count + 1;
            // The former first child gives up the count and gets its real row, which is now 1.
            b.row = 1;
        } else {
            rec(b.prev).next = id;
            rec(p.first).row = count + 1;
        }
        b.prev = id;
        // The later siblings have moved down by one; ensureRows numbers them again when a row is
        // next asked for.
        p.flags &= uint8_t(~fRowsValid);
        if (m_partRowsParent == parent)
            m_partRowsParent = kNoPartRows;
    }
}

void TreeStore::unlink(uint32_t id)
{
    ++m_shape;
    Rec& r = rec(id);
    Rec& p = rec(r.parent);
    const uint32_t count = countOf(p);
    // Read before the links change, as is the count: for a first child the field is about to pass
    // to its successor.
    const uint32_t row = rowField(id);
    // The rows after it move up; those before it stay right, so that many
    // children removed from the last one up are each found in O(1).
    if (r.next != kNone) {
        if (p.flags & fRowsValid) {
            // For five children with row 2 removed, rows 0 and 1 stay known and m_partRowsValid
            // becomes 2. A last child has no next, so its removal leaves the numbering valid.
            p.flags &= uint8_t(~fRowsValid);
            m_partRowsParent = r.parent;
            m_partRowsValid = row;
        } else if (m_partRowsParent == r.parent && row < m_partRowsValid) {
            m_partRowsValid = row;
        }
    }
    // The first child's prev is the last child: it passes to the next first.
    if (p.first == id)
        p.first = r.next;
    else
        rec(r.prev).next = r.next;
    // When the first child goes, its successor inherits the link to the last child; when it was
    // one of two, the successor ends up pointing at itself, as a single child should.
    if (r.next != kNone)
        rec(r.next).prev = r.prev;
    else if (p.first != kNone)
        rec(p.first).prev = r.prev;
    if (p.first != kNone)
        rec(p.first).row = count - 1;
    r.parent = r.next = r.prev = kNone;
}

TreeNode TreeStore::Item(const QString& key) const
{
    TreeNode n = Find(key);
    if (n.IsNull())
        throw notFound();
    return n;
}

TreeNode TreeStore::Find(const QString& key) const
{
    int16_t type = 0;
    int32_t serial = 0;
    if (parseNodeKey(key, type, serial))
        return Find(type, serial);
    if (key.isEmpty())
        return {};
    return node(m_stringKeys.value(key, kNone));
}

TreeNode TreeStore::Find(int16_t type, int32_t serial) const { return node(findKey(type, serial)); }

void TreeStore::Remove(const QString& key) { Remove(Item(key)); }

void TreeStore::Remove(TreeNode n)
{
    const uint32_t id = checkedId(n);
    checkNotTelling();
    // Where the selection goes when it is removed with the subtree.
    bool selectionInside = false;
    // Climbs from the selected node to the top; meeting the node to be removed means that the
    // selection lies in its subtree.
    for (uint32_t s = m_selected; s != kNone; s = rec(s).parent)
        if (s == id) {
            selectionInside = true;
            break;
        }
    uint32_t newSelection = m_selected;
    if (selectionInside) {
        const Rec& r = rec(id);
        const uint32_t prev = prevOf(id);
        // The next sibling takes the selection, else the previous one, else the parent; for a lone
        // top node that leaves nothing selected.
        newSelection = r.next != kNone ? r.next : prev != kNone ? prev : r.parent;
    }

    const uint32_t parent = rec(id).parent;
    const bool notify = m_observer && m_updateDepth == 0;
    if (notify) {
        const int row = rowOf(id);
        // The observers look for the node at its row: found at once.
        m_cursor = id;
        const Telling telling(m_telling);
        m_observer->AboutToRemove(node(parent), row);
    }
    // The subtree leaves the tree before its records are freed, so the walk in freeSubtree does
    // not reach the siblings.
    unlink(id);
    freeSubtree(id);
    if (notify)
        m_observer->Removed();
    if (selectionInside) {
        // Moved after Removed, so that the observer has finished taking out the row before it is
        // told of the new selection.
        m_selected = newSelection;
        if (m_observer && m_updateDepth == 0)
            m_observer->SelectionChanged(node(m_selected));
    }
    if (m_tags.dead > (uint64_t(4) << 20) && m_tags.dead > m_tags.live)
        compactTags();
}

void TreeStore::freeSubtree(uint32_t top)
{
    // Walks the subtree without recursion: down to the first leaf, free it,
    // then on to its next sibling or back up.
    uint32_t id = top;
    for (;;) {
        // Children go before their parent: for a top node with A, which has one child, and B, the
        // order is A's child, A, B, top.
        while (rec(id).first != kNone)
            id = rec(id).first;
        // `id` has no children left: free it and move on.
        const uint32_t parent = rec(id).parent;
        const uint32_t next = rec(id).next;
        if (id != top) {
            // It is the first child: the next takes over the last.
            Rec& p = rec(parent);
            p.first = next;
            if (next != kNone) {
                rec(next).prev = rec(id).prev;
                // Hands the count on, less one: with three children the second gets 2.
                rec(next).row = rec(id).row - 1;
            }
        }
        Rec& r = rec(id);
        if (r.flags & fNodeKey) {
            eraseKey(id);
            dropSerial(id);
        }
        if (r.flags & fStringKey)
            m_stringKeys.remove(m_stringKeyOf.take(id));
        releaseRecord(r);
        if (m_cursor == id)
            m_cursor = kNone;
        if (m_partRowsParent == id)
            m_partRowsParent = kNoPartRows;
        // Wiping the record clears fAlive, which makes checkedId refuse handles still held to this
        // slot.
        r = Rec();
        r.next = m_freeList;
        m_freeList = id;
        --m_count;
        if (id == top)
            return;
        id = next != kNone ? next : parent;
    }
}

void TreeStore::Clear()
{
    checkNotTelling();
    const bool notify = m_observer && m_updateDepth == 0;
    if (notify) {
        const Telling telling(m_telling);
        m_observer->AboutToReset();
    }
    ++m_shape;
    // The chunks go before the arena, since they may lie in it.
    m_chunks.clear();
    m_recordArena.reset();
    m_chunks.push_back(MakeBlock<Rec>(kFirstChunkSize, nullptr));
    m_lastChunkSize = kFirstChunkSize;
    m_slotCount = 1;
    rec(0) = Rec();
    rec(0).flags = fAlive | fRowsValid;
    m_freeList = kNone;
    m_count = 0;
    m_selected = kNone;
    m_serialBase = 0;
    // Assigning a new vector gives the memory back, which clear() would not.
    m_bySerial = std::vector<uint32_t>();
    m_run = 0;
    m_runIdBase = 0;
    m_slots = std::vector<Slot>();
    m_slotsUsed = 0;
    m_serialRuns = std::vector<SerialRun>();
    m_serialAside.clear();
    m_stringKeys.clear();
    m_stringKeyOf.clear();
    m_captions.clear();
    m_captions.push_back(CaptionEntry());
    m_captionIndex.clear();
    m_freeCaptions.clear();
    m_recentCaptions = {};
    m_unusedCaptions = 0;
    m_tags = TagBlocks();
    // The image keys and pairs themselves stay, so numbers from ImageKeyIndex remain good after a
    // Clear. Caption numbers do not, as the captions were emptied above.
    for (ImagePair& pair : m_imagePairs)
        pair.nodes = 0;
    m_cursor = kNone;
    m_partRowsParent = kNoPartRows;
    if (notify) {
        m_observer->Reset();
        // A reset says nothing about the selection, so its loss is told separately.
        m_observer->SelectionChanged(TreeNode());
    }
}

void TreeStore::Reserve(std::size_t nodes)
{
    m_chunks.reserve((nodes >> kChunkBits) + 1);
    // A tree of many blocks of records (four or more) fills them, and its
    // Tags, in huge pages.
    if (nodes >= std::size_t(4) << kChunkBits) {
        // Blocks made before this call stay where they are; later whole blocks of records come
        // from the arena. The node count is an estimate and sets no upper limit.
        if (!m_recordArena)
            m_recordArena = std::make_unique<BlockArena>();
        if (!m_tags.arena)
            m_tags.arena = std::make_unique<BlockArena>();
    }
}

void TreeStore::ReleaseUnused()
{
    // Past the last record and the last Tag, in the blocks of the arenas
    // (filled in huge pages, whose unused rest would stay).
    if (m_recordArena) {
        const BlockPtr<Rec>& last = m_chunks.back();
        // The slots in use in the last block, counting those on the free list. The ones beyond
        // have not been handed out, and allocate writes a whole record before a slot is used.
        const uint32_t used = m_slotCount - uint32_t((m_chunks.size() - 1) << kChunkBits);
        if (!last.get_deleter().owned)
            ReleasePages(last.get() + used, (m_lastChunkSize - used) * sizeof(Rec));
        m_recordArena->ReleaseUnused();
    }
    if (m_tags.arena) {
        if (m_tags.current != TagBlocks::kNoBlock && !m_tags.blocks[m_tags.current].get_deleter().owned)
            ReleasePages(m_tags.blocks[m_tags.current].get() + m_tags.used, kTagBlockBytes - m_tags.used);
        m_tags.arena->ReleaseUnused();
    }
}

void TreeStore::SwapContents(TreeStore& other)
{
    // Exchanges the trees while each store keeps its observer, update depth and count of node
    // changes. No observer is told, so the call belongs inside an update of an observed store. A
    // TreeNode holds a store and a slot, so handles made before do not follow their nodes. A field
    // added to the store's contents has to be added here and in Clear.
    checkNotTelling();
    other.checkNotTelling();
    std::swap(m_recordArena, other.m_recordArena);
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_slotCount, other.m_slotCount);
    std::swap(m_lastChunkSize, other.m_lastChunkSize);
    std::swap(m_freeList, other.m_freeList);
    std::swap(m_count, other.m_count);
    std::swap(m_selected, other.m_selected);
    std::swap(m_serialBase, other.m_serialBase);
    std::swap(m_bySerial, other.m_bySerial);
    std::swap(m_run, other.m_run);
    std::swap(m_runIdBase, other.m_runIdBase);
    std::swap(m_slots, other.m_slots);
    std::swap(m_slotsUsed, other.m_slotsUsed);
    std::swap(m_serialRuns, other.m_serialRuns);
    std::swap(m_serialAside, other.m_serialAside);
    std::swap(m_stringKeys, other.m_stringKeys);
    std::swap(m_stringKeyOf, other.m_stringKeyOf);
    std::swap(m_captions, other.m_captions);
    std::swap(m_captionIndex, other.m_captionIndex);
    std::swap(m_freeCaptions, other.m_freeCaptions);
    std::swap(m_recentCaptions, other.m_recentCaptions);
    std::swap(m_unusedCaptions, other.m_unusedCaptions);
    std::swap(m_tags, other.m_tags);
    std::swap(m_imageKeys, other.m_imageKeys);
    std::swap(m_imageIndex, other.m_imageIndex);
    std::swap(m_recentImages, other.m_recentImages);
    std::swap(m_recentNext, other.m_recentNext);
    std::swap(m_imagePairs, other.m_imagePairs);
    std::swap(m_imagePairIndex, other.m_imagePairIndex);
    std::swap(m_recentImagePairs, other.m_recentImagePairs);
    std::swap(m_cursor, other.m_cursor);
    std::swap(m_partRowsParent, other.m_partRowsParent);
    std::swap(m_partRowsValid, other.m_partRowsValid);
    ++m_shape;
    ++other.m_shape;
}

void TreeStore::SetSelectedItem(TreeNode n)
{
    const uint32_t id = n.IsNull() ? kNone : checkedId(n);
    // Selecting the same node again tells nobody, so a view that answers with its own current node
    // does not start a loop.
    if (id == m_selected)
        return;
    m_selected = id;
    if (m_observer && m_updateDepth == 0)
        m_observer->SelectionChanged(n);
}

void TreeStore::BeginUpdate()
{
    // Only the outermost update opens the reset; nested ones just raise the depth.
    if (m_updateDepth++ == 0 && m_observer) {
        const Telling telling(m_telling);
        m_observer->AboutToReset();
    }
}

void TreeStore::EndUpdate()
{
    // A call without its BeginUpdate is ignored, so the depth cannot wrap below 0.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_observer) {
        m_observer->Reset();
        // The reset made the model forget the selection it showed, so it is told again even if it
        // did not change.
        m_observer->SelectionChanged(node(m_selected));
    }
}

void TreeStore::ensureRows(uint32_t parent) const
{
    // Rows are a cache filled in when needed, so the const methods may write them.
    Rec& p = const_cast<Rec&>(rec(parent));
    if (p.flags & fRowsValid)
        return;
    if (m_partRowsParent == parent)
        m_partRowsParent = kNoPartRows;
    // The first child's row field holds the count.
    const uint32_t count = countOf(p);
    uint32_t row = 0;
    uint32_t c = p.first;
    // Bounded by the count as well as by the end of the links, so a chain that runs in a circle
    // stops too. The first child is skipped, since writing its row would destroy the count.
    for (; c != kNone && row < count; c = rec(c).next, ++row)
        if (row > 0)
            const_cast<Rec&>(rec(c)).row = row;
    // The links have to end exactly when the count is reached; otherwise the rows are not marked
    // valid.
    if (c != kNone || row != count) {
        reportBrokenLinks(parent);
        return;
    }
    p.flags |= fRowsValid;
}

void TreeStore::checkNotTelling() const
{
    if (m_telling > 0)
        throw AppError(ErrNo::InvalidProcedureCall,
                       QStringLiteral("A tree node cannot be added or removed while the views are told of another change"));
}

void TreeStore::reportBrokenLinks(uint32_t parent) const
{
    qCritical("TreeStore: the children of node %u do not form a list of %u nodes; the walk stopped", parent,
              countOf(rec(parent)));
    Q_ASSERT_X(false, "TreeStore", "the links of the tree are broken");
}

bool TreeStore::rowKnown(uint32_t id) const
{
    const uint32_t parent = rec(id).parent;
    // After row 2 of five was removed, the node once at row 3 still holds 3, which is not below 2,
    // so its row counts as unknown until the children are numbered.
    return (rec(parent).flags & fRowsValid) || (parent == m_partRowsParent && rowField(id) < m_partRowsValid);
}

bool TreeStore::NotAfter(TreeNode a, TreeNode b) const
{
    // Both nodes have to be children of one parent, because rows are counted per parent and
    // nothing here compares the parents.
    const uint32_t x = checkedId(a);
    const uint32_t y = checkedId(b);
    if (x == y)
        return true;
    // A row not known lies at or after the rows known.
    const bool xKnown = rowKnown(x);
    const bool yKnown = rowKnown(y);
    // One known and one unknown row settle the order without numbering the children.
    if (xKnown != yKnown)
        return xKnown;
    return rowOf(x) <= rowOf(y);
}

int TreeStore::rowOf(uint32_t id) const
{
    if (rowKnown(id))
        return int(rowField(id));
    const uint32_t parent = rec(id).parent;
    // Numbers all the children in one walk, after which the rows of this parent are read directly
    // until the next change out of order.
    ensureRows(parent);
    return int(rowField(id));
}

int TreeStore::ChildCount(TreeNode parent) const
{
    const uint32_t p = parent.IsNull() ? kNone : checkedId(parent);
    return int(countOf(rec(p)));
}

TreeNode TreeStore::ChildAt(TreeNode parent, int row) const
{
    const uint32_t p = parent.IsNull() ? kNone : checkedId(parent);
    const Rec& pr = rec(p);
    const uint32_t count = countOf(pr);
    if (row < 0 || uint32_t(row) >= count)
        return {};
    const auto target = uint32_t(row);
    // The first child's row field holds the count.
    const auto rowAt = [&](uint32_t id) { return id == pr.first ? 0u : rec(id).row; };
    // The node found (or removed) last, when its row is known, needs no
    // numbering of the rows.
    if (m_cursor != kNone && m_cursor < m_slotCount && rec(m_cursor).parent == p && rowAt(m_cursor) == target &&
        rowKnown(m_cursor))
        return node(m_cursor);
    ensureRows(p);
    // Start from the nearest of the first child, the last child and the node
    // found last time (when it has the same parent).
    uint32_t from = pr.first;
    uint32_t dist = target;
    // For row 97 of 100 the last child is 2 steps away and the first 97; a cursor at row 96 beats
    // both with one step.
    if (count - 1 - target < dist) {
        from = lastOf(pr);
        dist = count - 1 - target;
    }
    if (m_cursor != kNone && m_cursor < m_slotCount && rec(m_cursor).parent == p) {
        const uint32_t cr = rowAt(m_cursor);
        const uint32_t cd = cr > target ? cr - target : target - cr;
        if (cd < dist)
            from = m_cursor;
    }
    uint32_t id = from;
    // At most one of the two loops moves. The second ends at the first child at the latest, whose
    // row reads as 0.
    while (rowAt(id) < target)
        id = rec(id).next;
    while (rowAt(id) > target)
        id = rec(id).prev;
    // Kept so that a view reading rows one after another moves by one step per call.
    m_cursor = id;
    return node(id);
}

// ---------------------------------------------------------------- key tables

int32_t TreeStore::serialOf(uint32_t id) const
{
    // Most serials take no room of their own: a run says that from firstId on the serial is the
    // slot plus a difference. With a difference of 100, slot 5 has serial 105. Slots that do not
    // fit their run are marked and looked up aside.
    if (rec(id).flags & fSerialAside)
        return m_serialAside.value(id);
    const auto run = std::upper_bound(m_serialRuns.begin(), m_serialRuns.end(), id,
                                      [](uint32_t slot, const SerialRun& r) { return slot < r.firstId; });
    return run == m_serialRuns.begin() ? 0 : int32_t(int64_t(id) + std::prev(run)->difference);
}

void TreeStore::setSerial(uint32_t id, int32_t serial)
{
    // Expects a record without an aside entry, as a fresh one is and as dropSerial leaves it: when
    // the run already gives the right serial nothing is written, and an old mark would win.
    Rec& r = rec(id);
    const auto run = std::upper_bound(m_serialRuns.begin(), m_serialRuns.end(), id,
                                      [](uint32_t slot, const SerialRun& x) { return slot < x.firstId; });
    const int64_t difference = int64_t(serial) - int64_t(id);
    if (run != m_serialRuns.begin() && std::prev(run)->difference == difference)
        return;
    // The newest slot starts a run (no slot after it is in use).
    if (id + 1 == m_slotCount && run == m_serialRuns.end()) {
        // A run that starts at this very slot gets the new difference, so that two runs do not
        // share one start.
        if (run != m_serialRuns.begin() && std::prev(run)->firstId == id)
            std::prev(run)->difference = difference;
        else
            m_serialRuns.push_back({id, difference});
        return;
    }
    // A slot inside the runs cannot change them without changing the serials of the slots after
    // it.
    r.flags |= fSerialAside;
    m_serialAside.insert(id, serial);
}

void TreeStore::dropSerial(uint32_t id)
{
    Rec& r = rec(id);
    if (r.flags & fSerialAside) {
        m_serialAside.remove(id);
        r.flags &= uint8_t(~fSerialAside);
    }
}

uint32_t TreeStore::findKey(int16_t type, int32_t serial) const
{
    const int64_t i = int64_t(serial) - m_serialBase;
    if (i >= 0 && i < int64_t(serialCount())) {
        // The tables are indexed by serial alone and the type is compared afterwards, so a second
        // node with the same serial but another type is found in the hash table. In run form, with
        // serial base 100 and slot base 1, serial 120 is slot 21.
        const uint32_t id = m_run ? m_runIdBase + uint32_t(i) : m_bySerial[std::size_t(i)];
        if (id != kNone && rec(id).type == type)
            return id;
    }
    return m_slotsUsed ? hashFind(type, serial) : kNone;
}

void TreeStore::spellOutRun()
{
    if (!m_run)
        return;
    m_bySerial.resize(m_run);
    // Writes out the table that the run stood for, needed as soon as serials and slots stop
    // advancing together.
    for (uint32_t i = 0; i < m_run; ++i)
        m_bySerial[i] = m_runIdBase + i;
    m_run = 0;
}

void TreeStore::insertKey(uint32_t id)
{
    const int32_t serial = serialOf(id);
    if (serialCount() == 0) {
        m_bySerial.clear();
        m_serialBase = serial;
        m_runIdBase = id;
        m_run = 1;
        return;
    }
    const int64_t i = int64_t(serial) - m_serialBase;
    // The run grows only when both the serial and the slot are the next ones.
    if (m_run && i == int64_t(m_run) && id == m_runIdBase + m_run) {
        ++m_run;
        return;
    }
    spellOutRun();
    if (i >= 0 && i < int64_t(m_bySerial.size())) {
        // A place already taken means another type with this serial, and the key goes on to the
        // hash table.
        if (m_bySerial[std::size_t(i)] == kNone) {
            m_bySerial[std::size_t(i)] = id;
            return;
        }
    } else if (i == int64_t(m_bySerial.size())) {
        m_bySerial.push_back(id);
        return;
    } else if (i > int64_t(m_bySerial.size()) && i - int64_t(m_bySerial.size()) <= kSerialGap) {
        // With 10 places, index 74 is still taken in with empty places between, while index 75
        // goes to the hash table, as does a serial below the base.
        m_bySerial.resize(std::size_t(i) + 1, kNone);
        m_bySerial[std::size_t(i)] = id;
        return;
    }
    hashInsert(id);
}

void TreeStore::eraseKey(uint32_t id)
{
    const int64_t i = int64_t(serialOf(id)) - m_serialBase;
    // Removing from the end shortens the run, so taking back the latest nodes keeps the compact
    // form.
    if (m_run && i == int64_t(m_run) - 1 && id == m_runIdBase + uint32_t(i)) {
        --m_run;
        return;
    }
    // The slot is compared too, since a node of another type with the same serial lives in the
    // hash table and must not break up the run.
    if (m_run && i >= 0 && i < int64_t(m_run) && id == m_runIdBase + uint32_t(i))
        spellOutRun();
    if (i >= 0 && i < int64_t(m_bySerial.size()) && m_bySerial[std::size_t(i)] == id) {
        m_bySerial[std::size_t(i)] = kNone;
        return;
    }
    hashErase(id);
}

uint64_t TreeStore::hashKey(int32_t serial)
{
    // Mixes the high bits into the low ones, as the callers keep just the low bits. The type is
    // left out, so equal serials of different types share one probe chain.
    uint64_t x = uint32_t(serial);
    x ^= x >> 16;
    x *= 0x45d9f3b3335b369ULL;
    x ^= x >> 29;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 32;
    return x;
}

uint32_t TreeStore::hashFind(int16_t type, int32_t serial) const
{
    if (m_slots.empty())
        return kNone;
    // The size starts at 64 and doubles, so size less one works as a mask. The probe ends because
    // hashInsert leaves part of the table empty.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hashKey(serial) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.id == kNone)
            return kNone;
        if (slot.serial == serial && rec(slot.id).type == type)
            return slot.id;
    }
}

void TreeStore::hashInsert(uint32_t id)
{
    // Keeps the table at most seven tenths full: with 64 places the 45th entry doubles it. An
    // empty table grows here on its first entry.
    if ((m_slotsUsed + 1) * 10 > m_slots.size() * 7)
        hashGrow();
    const std::size_t mask = m_slots.size() - 1;
    const int32_t serial = serialOf(id);
    std::size_t i = hashKey(serial) & mask;
    while (m_slots[i].id != kNone)
        i = (i + 1) & mask;
    m_slots[i] = Slot{id, serial};
    ++m_slotsUsed;
}

void TreeStore::hashGrow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id == kNone)
            continue;
        // The places depend on the mask, so each entry is put in afresh; m_slotsUsed stays, as the
        // number of entries does.
        std::size_t i = hashKey(slot.serial) & mask;
        while (m_slots[i].id != kNone)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void TreeStore::hashErase(uint32_t id)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hashKey(serialOf(id)) & mask;
    // The id must be in the table, for nothing else ends this search, and its serial must still be
    // readable, which is why keys are erased before dropSerial.
    while (m_slots[i].id != id)
        i = (i + 1) & mask;
    // Backward-shift deletion keeps every probe chain unbroken.
    m_slots[i] = Slot{};
    --m_slotsUsed;
    std::size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        const Slot other = m_slots[j];
        if (other.id == kNone)
            return;
        const std::size_t home = hashKey(other.serial) & mask;
        // Move `other` into the hole when its home is not in (i, j] cyclically.
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            m_slots[i] = other;
            m_slots[j] = Slot{};
            i = j;
        }
    }
}

// ---------------------------------------------------------------- HeldTreeNode

HeldTreeNode& HeldTreeNode::operator=(TreeNode node)
{
    // Emptied first, so that a null node or one without a key leaves the holder empty. What is
    // kept is the key and not the slot, so the node can be found again after the tree was rebuilt.
    m_store = nullptr;
    m_key.clear();
    if (node.IsNull())
        return *this;
    const QString key = node.Key();
    if (key.isEmpty())
        return *this;
    m_store = node.Store();
    m_key = key;
    return *this;
}

// There is one record per node, so a million nodes take 32 MB; a field added to the record shows
// up here.
static_assert(TreeStore::NodeRecordSize() == 32, "a node's record is 32 bytes");
