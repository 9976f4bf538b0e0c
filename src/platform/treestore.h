#pragma once
// The tree control as a model: a node store that keeps, for every node, its
// Key, Text, Tag, images and Expanded flag, its children in order with parent,
// first, last, next and previous links, the selected node, and a lookup by key
// in O(1). TreeStoreModel (treemodel.h) shows a store in a QTreeView; logic and
// tests work on the store alone.
//
// Keys. A node key of the form "<type>serial" (both decimal, no blanks, no
// leading zeros, type 0..32767, serial 0..2147483647) is stored as two numbers
// and never as a string. Any other key (the root's document path, a compact
// view's "key=<t>n", ...) is kept as a string once, in a side table. A node may
// also have no key at all (the empty key); such a node cannot be looked up.
// Keys are unique within a store: adding an existing key raises 35602, looking
// up a missing key with Item() raises 35601.
//
// Handles. TreeNode is a small value (store pointer + slot number), cheap to
// copy and compare. It stays valid while its node lives; after the node is
// removed (or the store cleared) the handle must not be used, because its slot
// may be given to a new node. A default TreeNode is "nothing" (IsNull()).
//
// Images. Image and SelectedImage are image keys ("element", "openelement",
// ...); the store keeps each distinct key once, and each distinct pair of an
// Image and a SelectedImage once, and a node holds the number of its pair
// (one byte: at most 255 pairs are in use at a time, raising 380 beyond; the
// keys are few and made by the program). Which picture a key shows is the
// ImageList's business (imagelist.h); a key that no image list holds is kept
// all the same.
//
// Texts. A node's Text is one of the store's captions: each distinct caption
// is kept once (the names of a document's elements, "#comment", ...), counted
// by the nodes that show it. A caption may also be made from the node's own
// Tag (SetTextFromTag, a text node's first characters): then it is not stored
// at all. Tags are kept in the store's own text blocks, one after another,
// without a string object each, one byte a character when every character is
// Latin-1 (most attribute strings and texts) and UTF-16 otherwise; Tag()
// hands out a copy.
//
// Costs. Adding, finding and removing a node is O(1) apart from the children
// list it lives in (inserting before an existing child renumbers that list's
// rows lazily, once, the next time a row is asked for). Removing a subtree is
// linear in the subtree. The records live in blocks that never move once
// whole (a small tree's one block grows until it is), so a large growing
// tree is never copied; the keys made one after another by a loader are
// found through a plain table by serial. Everything runs on the
// user-interface thread.

#include "platform/bigblocks.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QHash>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <type_traits>
#include <vector>

class TreeStore;

// A Tag lent for reading without a copy: its characters as the store keeps
// them, Latin-1 bytes or UTF-16 units. The searches are those of QStringView,
// case-sensitive, with the same results whichever form the Tag has.
class TreeTagView {
public:
    TreeTagView() = default;
    explicit TreeTagView(QLatin1StringView text) : m_data(text.data()), m_size(text.size()) {}
    explicit TreeTagView(QStringView text) : m_data(text.utf16()), m_size(text.size()), m_wide(true) {}

    bool isEmpty() const { return m_size == 0; }
    qsizetype size() const { return m_size; }
    // Which form it has; latin1() is for the one, utf16() for the other.
    bool isLatin1() const { return !m_wide; }
    QLatin1StringView latin1() const { return QLatin1StringView(static_cast<const char*>(m_data), m_size); }
    QStringView utf16() const { return QStringView(static_cast<const char16_t*>(m_data), m_size); }

    // The first n characters (all of them when n is not below the size).
    TreeTagView left(qsizetype n) const;
    bool startsWith(QStringView text) const;
    bool contains(QStringView text) const;
    QString toString() const;
    friend bool operator==(const TreeTagView& a, QStringView b);

private:
    const void* m_data = nullptr;
    qsizetype m_size = 0;
    bool m_wide = false;
};

// Where Add puts the new node, relative to the given node (as the original
// control had it: First and Last are among the relative's own siblings).
enum TreeRelationship : int {
    tvwFirst = 0,     // first among the relative's siblings
    tvwLast = 1,      // last among the relative's siblings
    tvwNext = 2,      // right after the relative
    tvwPrevious = 3,  // right before the relative
    tvwChild = 4,     // last child of the relative
    tvwChildFirst = 5 // first child of the relative
};

class TreeNode {
public:
    TreeNode() = default;

    bool IsNull() const { return m_id == 0; }
    explicit operator bool() const { return m_id != 0; }
    bool operator==(const TreeNode& o) const { return m_id == o.m_id && (m_id == 0 || m_store == o.m_store); }
    bool operator!=(const TreeNode& o) const { return !(*this == o); }

    // The key as a string: "<type>serial", the stored string key, or "".
    QString Key() const;
    // True when the key is of the form "<type>serial" (stored as numbers).
    bool HasNodeKey() const;
    // The type and serial of such a key; -1 for any other key.
    int KeyNodeType() const;
    int64_t KeySerial() const;

    // A new key for the node; raises 35602 when another node has it.
    void SetKey(const QString& key);

    QString Text() const;
    void SetText(const QString& text);
    // Text := the Tag, or with maxLength >= 0 and a longer Tag its first
    // maxLength characters and "..." (a text node's caption). The caption is
    // the one of the Tag it was made from: setting the Tag later leaves it.
    void SetTextFromTag(int maxLength = -1);
    QString Tag() const;
    // The Tag without a copy, for a reader that scans many nodes: valid only
    // until the store next changes.
    TreeTagView TagView() const;
    void SetTag(const QString& tag);
    void SetTag(QStringView tag);
    // Image keys; "" when none was given.
    QString Image() const;
    void SetImage(const QString& key);
    QString SelectedImage() const;
    void SetSelectedImage(const QString& key);
    bool Expanded() const;
    void SetExpanded(bool expanded);
    // Whether this node is the store's selected node; setting true selects it,
    // setting false on the selected node leaves the store without a selection.
    bool Selected() const;
    void SetSelected(bool selected);

    TreeNode Parent() const;       // nothing for a top-level node
    TreeNode Child() const;        // the first child
    TreeNode LastChild() const;
    TreeNode Next() const;         // next sibling
    TreeNode Previous() const;     // previous sibling
    TreeNode FirstSibling() const; // first child of the parent (of the top level)
    TreeNode LastSibling() const;
    TreeNode Root() const;         // the top-level ancestor (the node itself at top level)
    int Children() const;          // number of children
    // 0-based place among its siblings (renumbers the siblings once if needed).
    int Row() const;

    TreeStore* Store() const { return m_store; }
    uint32_t Id() const { return m_id; }

private:
    friend class TreeStore;
    TreeNode(TreeStore* store, uint32_t id) : m_store(id ? store : nullptr), m_id(id) {}
    TreeStore& st() const;
    TreeStore* m_store = nullptr;
    uint32_t m_id = 0;
};

// Told of every change to a store, so that a view model can follow it.
class TreeStoreObserver {
public:
    virtual ~TreeStoreObserver() = default;
    // A child is about to be inserted at `row` under `parent` (nothing: top level).
    virtual void AboutToInsert(TreeNode parent, int row) = 0;
    virtual void Inserted() = 0;
    virtual void AboutToRemove(TreeNode parent, int row) = 0;
    virtual void Removed() = 0;
    virtual void AboutToReset() = 0;   // Clear, or the start of a batch
    virtual void Reset() = 0;          // the end of it
    virtual void Changed(TreeNode node) = 0;            // Text, Tag, key, images
    virtual void ExpandedChanged(TreeNode node) = 0;
    virtual void SelectionChanged(TreeNode node) = 0;   // nothing: no selection
};

class TreeStore {
public:
    TreeStore();
    ~TreeStore();
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // Adds a node. With no relative the node goes last at the top level.
    // Raises 35602 when the key is already in the store, 91 when the
    // relative is a removed node or one of another store.
    TreeNode Add(TreeNode relative, TreeRelationship relationship, const QString& key, const QString& text,
                 const QString& image = QString(), const QString& selectedImage = QString());
    // The same with a "<type>serial" key given as numbers (no string is made).
    TreeNode AddKeyed(TreeNode relative, TreeRelationship relationship, int16_t type, int32_t serial,
                      const QString& text, const QString& image = QString(),
                      const QString& selectedImage = QString());

    // For builders that add many nodes: a caption and image keys looked up
    // once (Caption, ImageKeyIndex) and then given by number. The new node
    // goes last under `parent` (last at the top level for nothing).
    using CaptionId = uint32_t;
    CaptionId Caption(const QString& text);
    TreeNode AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                         int selectedImage);
    // The same with its Tag (SetTag), and with `textFromTag` >= 0 its Text
    // made from the Tag in place of a caption (SetTextFromTag(textFromTag)):
    // a loader's node in one step. Nothing is added when it raises.
    static constexpr int kCaptionText = -1;
    TreeNode AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                         int selectedImage, QStringView tag, int textFromTag = kCaptionText);
    // The same with a Tag of Latin-1 characters (copied as they are).
    TreeNode AppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                         int selectedImage, QLatin1StringView tag, int textFromTag = kCaptionText);

    // The node with this key; Item raises 35601 when there is none, Find
    // gives nothing.
    TreeNode Item(const QString& key) const;
    TreeNode Find(const QString& key) const;
    TreeNode Find(int16_t type, int32_t serial) const;

    // Removes the node and its whole subtree. When the selected node is among
    // them, the selection moves to the removed node's next sibling, else its
    // previous sibling, else its parent (nothing when none is left).
    void Remove(TreeNode node);
    void Remove(const QString& key);  // raises 35601 for a missing key
    // Removes every node; the selection becomes nothing.
    void Clear();

    // Room for about that many nodes, made before a large build (a big one
    // takes its records and Tags in huge pages, see platform/bigblocks.h).
    void Reserve(std::size_t nodes);
    // The build is over: the room it reserved and did not fill goes back.
    void ReleaseUnused();
    // Trades every node, key, caption and the selection with the other store,
    // without telling either store's observer (which stays with its store).
    // Handles taken before refer to the same slots of the store they name.
    void SwapContents(TreeStore& other);

    int Count() const { return m_count; }
    // Goes up with every change of the tree's shape or of a key: a node
    // linked in or out, a key set, the store cleared or swapped. Tables built
    // from the shape stay right while it stays the same.
    uint64_t ShapeVersion() const { return m_shape; }
    // Goes up with every change a view of the tree could show: the shape as
    // above, and a node's text, Tag, key or images set. A view filled at one
    // version shows the tree as it is while the version stays the same.
    uint64_t ChangeVersion() const { return m_shape + m_nodeChanges; }
    // The first top-level node (the document root in a document tree).
    TreeNode Root() const { return node(rec(0).first); }

    TreeNode SelectedItem() const { return node(m_selected); }
    void SetSelectedItem(TreeNode node);

    // A batch of changes that observers take as one reset (bulk builds).
    // Calls nest; the reset comes at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return m_updateDepth > 0; }

    // The child at `row` under `parent` (nothing: the top level); nothing when
    // out of range. Sequential rows are found in O(1) each.
    TreeNode ChildAt(TreeNode parent, int row) const;
    // For two children of one parent: whether `a` stands before `b` or is
    // `b`. Many children removed from the last one up keep this O(1).
    bool NotAfter(TreeNode a, TreeNode b) const;
    int ChildCount(TreeNode parent) const;
    // The live node in slot `id` (TreeNode::Id()), nothing when the slot is free.
    TreeNode NodeById(uint32_t id) const
    {
        return id < m_slotCount && (rec(id).flags & fAlive) ? node(id) : TreeNode();
    }

    // The observer is told of each change (AboutToInsert, AboutToRemove,
    // AboutToReset) before it is made. While it is being told, the tree's
    // shape cannot change: an Add, Remove, Clear or SwapContents from a
    // handler it runs (an editor committed by a view as its rows go, say)
    // raises 5 and changes nothing, so a change never runs inside another.
    void SetObserver(TreeStoreObserver* observer) { m_observer = observer; }
    TreeStoreObserver* Observer() const { return m_observer; }

    // Memory held per node by the store's own tables (bytes), without the
    // characters of its Tag.
    static constexpr std::size_t NodeRecordSize();

    // The image key table: index 0 is "" (no image).
    int ImageKeyIndex(const QString& key);  // adds a new key
    const QString& ImageKeyAt(int index) const { return m_imageKeys[index]; }

private:
    friend class TreeNode;
    void setKey(uint32_t id, const QString& key);

    enum Flags : uint8_t {
        fAlive = 1,
        fNodeKey = 2,    // key is type + serial
        fStringKey = 4,  // key is in m_stringKeyOf
        fExpanded = 8,
        fRowsValid = 16, // the rows of this node's children are numbered
        fSerialAside = 32, // its key's serial is in m_serialAside
    };

    // The Text of a record: a caption's number, or made from the Tag.
    static constexpr uint32_t kTextFromTag = 0x80000000u;
    static constexpr uint32_t kWholeTag = 0x7FFFFFFFu;

    // Trivial, so that a new block of records is not written before its
    // records are taken: each is zeroed (Rec()) when it is. The first child
    // has no previous sibling and is at row 0: its `prev` is the last child
    // and its `row` the number of children of its parent. A node key's
    // serial is kept outside the record (serialOf).
    struct Rec {
        uint32_t parent, first, next, prev;
        uint32_t row;
        uint32_t text;  // a caption, or kTextFromTag | the length it is cut to
        uint32_t tag;   // where the Tag is (TagBlocks), 0: no Tag
        int16_t type;
        uint8_t flags;
        uint8_t images;  // its Image and SelectedImage: a pair in m_imagePairs
    };
    static_assert(std::is_trivial_v<Rec>);

    // The Tags, one after another in blocks of bytes. A Tag starts at an even
    // byte with its length and form: a 16-bit word length << 1 | wide, or
    // for 32767 characters and more the word 0xFFFE | wide and then the
    // length in 32 bits; its characters follow, one byte each (Latin-1) or
    // UTF-16 units (wide), and the next Tag starts at the next even byte. A
    // record holds the Tag's place: (block + 1) << 19 | its offset in 16-bit
    // words; 0 is no Tag. Blocks are of a mebibyte (a Tag of a quarter of
    // one or more has a block of its own), at most 8191 of them: a store that
    // would need more raises 7. Replaced and removed Tags leave their bytes
    // behind until the blocks are made anew (compactTags()).
    struct TagBlocks {
        std::unique_ptr<BlockArena> arena;  // where the blocks come from in a big tree (none: the heap)
        std::vector<BlockPtr<unsigned char>> blocks;
        static constexpr std::size_t kNoBlock = ~std::size_t(0);
        std::size_t current = kNoBlock;  // the block short Tags go to
        uint32_t used = 0;               // bytes used in it
        uint64_t live = 0;               // bytes of Tags in use
        uint64_t dead = 0;               // bytes left behind
        uint32_t Add(QStringView text);
        uint32_t Add(QLatin1StringView text);
        // The same Tag, copied from other blocks.
        uint32_t Copy(const TagBlocks& from, uint32_t place);
        inline TreeTagView View(uint32_t place) const;  // defined beside its only users
        // The bytes the Tag takes.
        std::size_t Footprint(uint32_t place) const;
        void Release(uint32_t place);  // its bytes are left behind

    private:
        inline const unsigned char* at(uint32_t place) const;
        // Room for a Tag of that many bytes (even): its place and its bytes.
        std::pair<uint32_t, unsigned char*> make(std::size_t bytes);
        // Gives back the room of the last make, before anything else is made.
        void unmake(std::size_t bytes);
    };

    struct ImagePair {
        uint16_t image = 0, selected = 0;  // indexes into m_imageKeys
        uint32_t nodes = 0;                // nodes that show it
    };

    struct CaptionEntry {
        QString text;
        uint32_t nodes = 0;  // nodes that show it
    };

    static constexpr unsigned kChunkBits = 14;
    static constexpr uint32_t kChunkMask = (1u << kChunkBits) - 1;
    static constexpr uint32_t kFirstChunkSize = 16;

    TreeNode node(uint32_t id) const { return TreeNode(const_cast<TreeStore*>(this), id); }
    const Rec& rec(uint32_t id) const { return m_chunks[id >> kChunkBits][id & kChunkMask]; }
    Rec& rec(uint32_t id) { return m_chunks[id >> kChunkBits][id & kChunkMask]; }
    uint32_t checkedId(TreeNode n) const;  // raises 91 for nothing, a foreign or a dead handle
    void notifyChanged(TreeNode n);
    uint32_t allocate();
    // A new, unlinked record with its text and images; its key is the caller's.
    uint32_t newRecord(uint32_t caption, uint16_t image, uint16_t selectedImage);
    // AppendKeyed with a Tag, either form.
    template <typename Tag>
    TreeNode appendTagged(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                          int selectedImage, Tag tag, int textFromTag);
    // The pair of image keys (made when new: raises 380 when 255 others are
    // in use), and a record's pair set.
    uint8_t imagePair(uint16_t image, uint16_t selectedImage);
    void setImages(Rec& r, uint16_t image, uint16_t selectedImage);
    TreeNode insert(uint32_t id, TreeNode relative, TreeRelationship relationship);
    void link(uint32_t id, uint32_t parent, uint32_t before);  // before 0: append
    void unlink(uint32_t id);
    void freeSubtree(uint32_t id);
    void releaseRecord(Rec& r);  // its caption and Tag
    void ensureRows(uint32_t parent) const;
    // Raises 5 while the observer is told of a change about to be made.
    void checkNotTelling() const;
    // What a keyed append checks before it changes anything: 5 for a bad
    // kind, serial, caption or image, 457 for a key the store holds.
    void checkAppendKeyed(TreeNode parent, int16_t type, int32_t serial, CaptionId caption, int image,
                          int selectedImage) const;
    // A walk that found the links of the tree broken (a sibling chain that
    // does not end where its parent says): it stopped, and this says so.
    void reportBrokenLinks(uint32_t parent) const;
    int rowOf(uint32_t id) const;
    // Whether the node's row number is right without numbering its siblings.
    bool rowKnown(uint32_t id) const;
    QString keyOf(uint32_t id) const;
    static bool parseNodeKey(const QString& key, int16_t& type, int32_t& serial);

    QString textOf(const Rec& r) const;
    inline TreeTagView tagOf(const Rec& r) const;
    void setTag(uint32_t id, QStringView tag);
    void setCaption(Rec& r, uint32_t caption);
    void retainCaption(uint32_t caption)
    {
        if (caption != 0 && !(caption & kTextFromTag) && m_captions[caption].nodes++ == 0 && m_unusedCaptions > 0)
            --m_unusedCaptions;
    }
    void releaseCaption(uint32_t caption);
    void dropUnusedCaptions();
    void compactTags();

    // Node keys: those made one after another sit in m_bySerial (the node of
    // serial m_serialBase + i); any other goes to an open-addressing table
    // (slots hold node ids). While the nodes of those serials are the records
    // made one after another too (a loader's build), the table is not written
    // out: m_run serials from m_serialBase are the nodes from m_runIdBase on
    // (m_bySerial is then empty), until a key or node breaks the run.
    uint32_t findKey(int16_t type, int32_t serial) const;
    // The serial of a node key. Records made one after another with serials
    // one after another (a loader's) share one entry of m_serialRuns: a
    // record of a slot from a run's first on has the serial of its slot
    // plus the run's difference. A serial that breaks this for a slot made
    // before (a reused slot, a key set later) is kept in m_serialAside.
    int32_t serialOf(uint32_t id) const;
    void setSerial(uint32_t id, int32_t serial);  // the record's key is a node key from now on
    void dropSerial(uint32_t id);                 // it is no more
    // The last child of a record, and the previous sibling.
    uint32_t lastOf(const Rec& parent) const { return parent.first != 0 ? rec(parent.first).prev : 0; }
    uint32_t prevOf(uint32_t id) const { return rec(rec(id).parent).first == id ? 0 : rec(id).prev; }
    // The number of children of a record, and a child's row as numbered
    // (right while rowKnown says so).
    uint32_t countOf(const Rec& parent) const { return parent.first != 0 ? rec(parent.first).row : 0; }
    uint32_t rowField(uint32_t id) const { return rec(rec(id).parent).first == id ? 0 : rec(id).row; }
    std::size_t serialCount() const { return m_run ? m_run : m_bySerial.size(); }
    void spellOutRun();  // the run becomes a written-out table
    void insertKey(uint32_t id);  // the key must be free
    void eraseKey(uint32_t id);
    struct Slot {
        uint32_t id = 0;     // 0: empty
        int32_t serial = 0;  // the key's serial, so that probing rarely reads a node
    };
    static uint64_t hashKey(int32_t serial);
    uint32_t hashFind(int16_t type, int32_t serial) const;
    void hashInsert(uint32_t id);
    void hashErase(uint32_t id);
    void hashGrow();

    // A big tree's blocks of records come from an arena (see Reserve); a
    // small tree's from the heap.
    std::unique_ptr<BlockArena> m_recordArena;
    std::vector<BlockPtr<Rec>> m_chunks;  // slot 0: the invisible parent of the top level
    uint32_t m_slotCount = 0;                      // slots made, live or free
    uint32_t m_lastChunkSize = 0;                  // records the last block has room for
    uint32_t m_freeList = 0;
    int m_count = 0;
    uint32_t m_selected = 0;
    int32_t m_serialBase = 0;
    std::vector<uint32_t> m_bySerial;
    uint32_t m_run = 0;
    uint32_t m_runIdBase = 0;
    std::vector<Slot> m_slots;
    std::size_t m_slotsUsed = 0;
    struct SerialRun {
        uint32_t firstId;
        int64_t difference;  // serial - slot
    };
    std::vector<SerialRun> m_serialRuns;  // by firstId
    QHash<uint32_t, int32_t> m_serialAside;
    QHash<QString, uint32_t> m_stringKeys;
    QHash<uint32_t, QString> m_stringKeyOf;
    std::vector<CaptionEntry> m_captions;  // 0: ""
    QHash<QString, uint32_t> m_captionIndex;
    std::vector<uint32_t> m_freeCaptions;
    std::size_t m_unusedCaptions = 0;  // captions that came to be shown by no node
    // Captions last looked up, by the address of their text's characters
    // (a builder passes the very same strings over and over).
    static constexpr unsigned kRecentCaptionBits = 6;
    std::array<uint32_t, 1u << kRecentCaptionBits> m_recentCaptions{};
    TagBlocks m_tags;
    QStringList m_imageKeys;
    QHash<QString, uint16_t> m_imageIndex;
    std::array<std::pair<QString, uint16_t>, 8> m_recentImages{};
    std::size_t m_recentNext = 0;
    std::vector<ImagePair> m_imagePairs;  // 0: no images, never reused
    QHash<uint32_t, uint8_t> m_imagePairIndex;  // image << 16 | selected
    static constexpr unsigned kRecentImagePairBits = 6;
    std::array<uint8_t, 1u << kRecentImagePairBits> m_recentImagePairs{};  // by the pair's hash
    TreeStoreObserver* m_observer = nullptr;
    uint64_t m_shape = 0;
    uint64_t m_nodeChanges = 0;
    int m_updateDepth = 0;
    int m_telling = 0;  // the observer is being told of a change about to be made
    mutable uint32_t m_cursor = 0;  // last node found by ChildAt
    // The children of m_partRowsParent, when its rows are not all right, have
    // the right row below m_partRowsValid (rows after a removal moved up).
    static constexpr uint32_t kNoPartRows = ~uint32_t(0);
    mutable uint32_t m_partRowsParent = kNoPartRows;
    mutable uint32_t m_partRowsValid = 0;
};

constexpr std::size_t TreeStore::NodeRecordSize() { return sizeof(Rec); }

// A node held by its key, for as long as the program keeps it (a copied node,
// a dragged node): once its tree was rebuilt or the node removed, Node() gives
// nothing instead of whatever node took its slot. IsSet() tells only that a
// node was held. A node without a key cannot be held (nothing is set).
class HeldTreeNode {
public:
    HeldTreeNode() = default;
    HeldTreeNode(TreeNode node) { *this = node; }
    HeldTreeNode& operator=(TreeNode node);

    bool IsSet() const { return m_store != nullptr; }
    explicit operator bool() const { return IsSet(); }
    void Clear() { *this = HeldTreeNode(); }
    QString Key() const { return m_key; }
    TreeStore* Store() const { return m_store; }
    // The node of that store that has the key now, or nothing.
    TreeNode Node() const { return m_store ? m_store->Find(m_key) : TreeNode(); }

private:
    TreeStore* m_store = nullptr;
    QString m_key;
};
