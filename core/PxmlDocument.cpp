// The document table of PXML: its tags, the path queries and the building operations.
#include "core/Pxml.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/Memory.h"

namespace {

// A NUL-terminated copy on the program's allocator; null for a null text or when memory ran out.
char* copyText(const char* bytes, size_t length) {
    if (!bytes)
        return nullptr;
    char* copy = static_cast<char*>(KUtils::memAlloc(length + 1));
    if (!copy)
        return nullptr;
    if (length > 0)
        std::memcpy(copy, bytes, length);
    copy[length] = '\0';
    return copy;
}

// A component is not NUL-terminated, so equal leading bytes are not enough: "Desc" taken from
// "Desc/Name" must match the tag "Desc" but not "Description". The second test reads within the
// name, since the first has already matched `length` characters.
bool nameEquals(const char* name, const char* component, size_t length) {
    return std::strncmp(name, component, length) == 0 && name[length] == '\0';
}

// The components of a "/"-separated path, one after the other; a leading "/" is skipped and a trailing "/"
// gives a last, empty component.
class PathComponents {
public:
    explicit PathComponents(const char* path) : next_(path && *path == '/' ? path + 1 : path) {}

    // "/a/b/" gives "a", "b" and an empty component. An empty path gives one empty component, a
    // null path none.
    bool next() {
        if (!next_)
            return false;
        start_ = next_;
        const char* separator = std::strchr(next_, '/');
        length_ = separator ? static_cast<size_t>(separator - next_) : std::strlen(next_);
        next_ = separator ? separator + 1 : nullptr;
        return true;
    }
    bool isLast() const { return next_ == nullptr; }
    // True when nothing but separators follows the current component.
    bool onlySeparatorsLeft() const { return !next_ || next_[std::strspn(next_, "/")] == '\0'; }
    // Points into the caller's path, which must outlive this object; only length() tells where the
    // component ends.
    const char* start() const { return start_; }
    size_t length() const { return length_; }

private:
    const char* next_;
    const char* start_ = nullptr;
    size_t length_ = 0;
};

} // namespace

// The attribute list comes from new and the texts from the program's allocator, so each is given
// back in its own way. A text stored in a tag must therefore come from memAlloc.
PXMLTag::~PXMLTag() {
    delete attributes;
    KUtils::memFree(text);
    KUtils::memFree(name);
}

// Both move operations rest on this: the source of a move is left with the target's former
// contents, and its destructor frees them.
void PXMLTag::swap(PXMLTag& other) noexcept {
    std::swap(attributes, other.attributes);
    std::swap(text, other.text);
    std::swap(name, other.name);
    std::swap(index, other.index);
    std::swap(parent, other.parent);
    std::swap(line, other.line);
}

// Adding tags can make the table grow, so keep the index, not this pointer, across such calls.
const PXMLTag* PXML::getTag(int32_t tag) const {
    return tag >= 0 && tag < tags.count ? &tags[tag] : nullptr;
}

int32_t PXML::adoptTag(PXMLTag& tag, int32_t parent) {
    // The limit is tested first because the count plus one would overflow there.
    if (tags.count == INT32_MAX || !tags.setCount(tags.count + 1))
        return -1;
    const int32_t index = tags.count - 1;
    // Set on the caller's tag before the move, which swaps them into the new slot together with
    // the texts.
    tag.index = index;
    tag.parent = parent;
    tags[index] = std::move(tag);
    return index;
}

int32_t PXML::appendTag(const char* name, size_t nameLength, int32_t parent, const char* text) {
    PXMLTag tag;
    tag.name = copyText(name, nameLength);
    tag.attributes = new (std::nothrow) PXMLAttributeList();
    if (text)
        tag.text = copyText(text, std::strlen(text));
    // If a part could not be allocated, the local tag's destructor frees the others; the same
    // happens when adoptTag fails.
    if (!tag.name || !tag.attributes || (text && !tag.text))
        return -1;
    return adoptTag(tag, parent);
}

// Take tags 0 "A" at the top level and 1 and 2, both "B" under 0. "A/B" from -1 matches 0, then 1.
// With startTag 1 the search begins at tag 2 and at level 0: "A" matches nothing there and is
// skipped, and "B" gives 2. The skipping is thus what lets one path step through siblings.
int32_t PXML::findTag(const char* path, int32_t startTag, PIntArray* chainOut) const {
    if (!path || startTag >= tags.count)
        return -1;
    if (chainOut)
        chainOut->growthStep = -1;
    const int32_t first = startTag < 0 ? 0 : startTag + 1;
    int32_t level = startTag < 0 ? -1 : tags[startTag].parent;
    int32_t result = -1;
    PathComponents components(path);
    while (components.next()) {
        // Reset for each component, so a path whose last component has no match gives -1 even when
        // earlier ones matched. Indexes already put in the chain stay there.
        result = -1;
        for (int32_t i = first; i < tags.count; ++i) {
            if (tags[i].parent == level && nameEquals(tags[i].name, components.start(), components.length())) {
                result = i;
                break;
            }
        }
        if (result < 0)
            continue;
        level = result;
        if (chainOut && chainOut->setCount(chainOut->count + 1))
            (*chainOut)[chainOut->count - 1] = result;
    }
    return result;
}

int32_t PXML::findNextTagByName(const char* name, int32_t afterTag) const {
    if (!name)
        return -1;
    // Starting one past `afterTag` lets a caller pass each result back in to visit all the
    // matches.
    for (int32_t i = afterTag < 0 ? 0 : afterTag + 1; i < tags.count; ++i) {
        if (std::strcmp(tags[i].name, name) == 0)
            return i;
    }
    return -1;
}

int32_t PXML::findNextChildTag(int32_t parentTag, const char* name, int32_t afterTag) const {
    if (!name)
        return -1;
    for (int32_t i = afterTag < 0 ? 0 : afterTag + 1; i < tags.count; ++i) {
        if (tags[i].parent == parentTag && std::strcmp(tags[i].name, name) == 0)
            return i;
    }
    return -1;
}

int32_t PXML::findChildPath(int32_t startTag, const char* path) const {
    if (!path || startTag >= tags.count)
        return -1;
    int32_t level = startTag < 0 ? -1 : startTag;
    PathComponents components(path);
    while (components.next()) {
        int32_t found = -1;
        // Tags are appended after their parent, so the search can begin just behind it; for the
        // top level, -1, that is index 0.
        for (int32_t i = level + 1; i < tags.count; ++i) {
            if (tags[i].parent == level && nameEquals(tags[i].name, components.start(), components.length())) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return -1;
        level = found;
    }
    return level;
}

int32_t PXML::getChildTags(int32_t parentTag, PIntArray& listOut) const {
    listOut.growthStep = -1;
    // The whole table is walked, since the descendants of one child lie between it and the next.
    for (int32_t i = 0; i < tags.count; ++i) {
        if (tags[i].parent != parentTag)
            continue;
        if (!listOut.setCount(listOut.count + 1))
            return -1;
        listOut[listOut.count - 1] = i;
    }
    return 0;
}

const char* PXML::getAttribute(int32_t tag, const char* name) const {
    const PXMLTag* found = getTag(tag);
    if (!found || !found->attributes)
        return nullptr;
    return found->attributes->findLast(name);
}

int32_t PXML::setAttribute(int32_t tag, const char* name, const char* value) {
    if (tag < 0 || tag >= tags.count || !name)
        return -1;
    PXMLAttributeList* attributes = tags[tag].attributes;
    if (!attributes)
        return 0;
    const int32_t existing = attributes->findLastIndex(name);
    // Changes the last attribute of that name, the same one getAttribute reads, so a set value is
    // the one read back.
    const bool stored = existing >= 0 ? attributes->setValue(existing, value) : attributes->append(name, value);
    return stored ? 0 : -1;
}

int32_t PXML::setTagText(int32_t tag, const char* text) {
    if (tag < 0 || tag >= tags.count)
        return -1;
    char* copy = nullptr;
    if (text) {
        // The copy is made before the old text is freed, so `text` may be the tag's own current
        // text, and a failure leaves the tag as it was.
        copy = copyText(text, std::strlen(text));
        if (!copy)
            return -1;
    }
    KUtils::memFree(tags[tag].text);
    tags[tag].text = copy;
    return 0;
}

// With only "Settings" present, "Settings/Proxy/Port" and the text "8080" append "Proxy" with ""
// and "Port" with "8080". The same call again finds all three and just replaces the text; with
// `alwaysAddLast` it appends a second "Port" under the same "Proxy".
int32_t PXML::createPath(int32_t startTag, const char* path, const char* text, bool alwaysAddLast) {
    if (!path || startTag < -1 || startTag >= tags.count)
        return -1;
    int32_t level = startTag;
    int32_t result = -1;
    PathComponents components(path);
    while (components.next()) {
        // An empty component would make a tag without a name, which no reader could parse back.
        if (components.length() == 0)
            continue;
        // In "a/b/" the component "b" must count as the last one although an empty component
        // follows; otherwise it would not receive the text.
        const bool last = components.onlySeparatorsLeft();
        int32_t found = -1;
        if (!(last && alwaysAddLast)) {
            for (int32_t i = level + 1; i < tags.count; ++i) {
                if (tags[i].parent == level && nameEquals(tags[i].name, components.start(), components.length())) {
                    found = i;
                    break;
                }
            }
        }
        if (found >= 0 && last) {
            if (setTagText(found, text) != 0)
                return -1;
            return found;
        }
        if (found < 0) {
            // Only the last tag takes the caller's text, which may be null. When memory runs out
            // here, tags that this call has already made stay in the table.
            found = appendTag(components.start(), components.length(), level, last ? text : "");
            if (found < 0)
                return -1;
        }
        level = found;
        result = found;
    }
    // Still -1 when the path held nothing but separators.
    return result;
}
