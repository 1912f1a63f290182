/*
 * Shows a dialog with a tree of folders that is filled only as it is opened, and translates
 * between tree items and Windows paths. Each drive starts with a placeholder child, which gives it
 * an expand button; expanding an item runs fill, which replaces the placeholder with the real
 * folders. select uses the same fill to walk down to the start path, and pathOf walks up from an
 * item to rebuild its path.
 */
#include "controls/FolderChooser.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>

#include "platform/Files.h"

namespace {

// The item data of a folder that has not been listed yet holds one placeholder child.
constexpr const char* kPlaceholder = "...";

// Reparse points such as junctions are left out, which also keeps the tree from descending
// endlessly through a link to a folder above it.
bool isListedFolder(const Platform::DirectoryEntry& entry) {
    return (entry.info.attributes & Platform::kFileAttributeDirectory) != 0 &&
           (entry.info.attributes & Platform::kFileAttributeReparsePoint) == 0;
}

// The drive items read "C:", which in Windows means the current directory of that drive; "C:\"
// names its root.
std::string withSeparator(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

} // namespace

FolderChooser::FolderChooser(wxWindow* parent, const std::string& start)
    : wxDialog(parent, wxID_ANY, "Select a directory", wxDefaultPosition, wxSize(420, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "wxDirCtrl") {
    tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    const wxTreeItemId root = tree->AddRoot("");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        if (!Platform::isDirectory(drive + "\\"))
            continue;
        const wxTreeItemId item = tree->AppendItem(root, drive);
        // Added without listing the drive, so a drive without folders also has an expand button
        // until it is first expanded.
        tree->AppendItem(item, kPlaceholder);
    }
    // This event comes before the item opens, so the real folders are in place when it does.
    tree->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) { fill(event.GetItem()); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree, 1, wxEXPAND | wxALL, 8);
    if (wxSizer* buttons = CreateSeparatedButtonSizer(wxOK | wxCANCEL))
        sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    // An invalid item means that not even the first component was found; nothing is selected here
    // then.
    const wxTreeItemId chosen = select(start);
    if (chosen.IsOk()) {
        tree->SelectItem(chosen);
        tree->EnsureVisible(chosen);
    }
}

// A listing that fails gives an empty list, so an unreadable folder looks like one without
// subfolders.
std::vector<std::string> FolderChooser::folders(const std::string& windowsPath) {
    std::vector<Platform::DirectoryEntry> entries;
    std::vector<std::string> names;
    if (Platform::listDirectory(withSeparator(windowsPath), "*", entries) != 0)
        return names;
    for (const Platform::DirectoryEntry& entry : entries)
        if (isListedFolder(entry))
            names.push_back(entry.name);
    return names;
}

// The placeholder's text marks an item as not yet listed. Once it is gone a further call returns
// at once, so select and the expanding event may both call this for the same item.
void FolderChooser::fill(const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(item, cookie);
    if (!first.IsOk() || tree->GetItemText(first) != kPlaceholder)
        return;
    tree->DeleteChildren(item);
    const std::string here = pathOf(item);
    for (const std::string& name : folders(here)) {
        const wxTreeItemId child = tree->AppendItem(item, wxString::FromUTF8(name));
        // Looks one level ahead so that only folders with subfolders get an expand button, at the
        // cost of one listing per child.
        if (!folders(withSeparator(here) + name).empty())
            tree->AppendItem(child, kPlaceholder);
    }
}

// Collects the names from the item upwards and joins them in reverse: Temp, Windows, C: becomes
// C:\Windows\Temp. A drive alone gets its separator, C:\, and the root gives an empty path.
std::string FolderChooser::pathOf(const wxTreeItemId& item) const {
    std::vector<std::string> parts;
    for (wxTreeItemId at = item; at.IsOk() && at != tree->GetRootItem(); at = tree->GetItemParent(at))
        parts.push_back(tree->GetItemText(at).utf8_string());
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        path += (path.empty() ? "" : "\\") + *part;
    return parts.size() == 1 ? path + "\\" : path;
}

wxTreeItemId FolderChooser::select(const std::string& windowsPath) {
    // The path's components, each found among the children of the one before; the walk stops at the
    // first that the tree does not hold, which leaves the nearest existing folder above it.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= windowsPath.size()) {
        const size_t end = windowsPath.find('\\', start);
        const std::string part = windowsPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    wxTreeItemId at = tree->GetRootItem(), found;
    for (const std::string& part : parts) {
        // The hidden root already holds the drives and is not expanded; any other item must be
        // filled before its children can be searched.
        if (at != tree->GetRootItem()) {
            fill(at);
            tree->Expand(at);
        }
        wxTreeItemIdValue cookie;
        wxTreeItemId next;
        // Names are compared without regard to case, as is usual for Windows paths, so c:\windows
        // finds Windows.
        for (wxTreeItemId child = tree->GetFirstChild(at, cookie); child.IsOk(); child = tree->GetNextChild(at, cookie))
            if (tree->GetItemText(child).IsSameAs(wxString::FromUTF8(part), false))
                next = child;
        if (!next.IsOk())
            break;
        at = found = next;
    }
    return found;
}

std::string FolderChooser::path() const {
    const wxTreeItemId item = tree->GetSelection();
    return item.IsOk() ? pathOf(item) : std::string();
}

std::vector<std::string> FolderChooser::drives() const {
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
         child = tree->GetNextChild(tree->GetRootItem(), cookie))
        names.push_back(tree->GetItemText(child).utf8_string());
    return names;
}
