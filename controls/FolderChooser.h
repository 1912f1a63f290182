// FolderChooser: the directory field's browser of the machine's own folders. Its tree starts at the
// machine's drives (C:, ..., Z:) and lists the folders below them through the platform layer, so that it
// shows what the installation sees, in Windows paths, and never the host's own files behind the drives.
// It opens at the folder it is given, or at the nearest one above it that exists.
//
//   FolderChooser chooser(panel, "C:\\Program Files\\Tarvo");
//   if (chooser.ShowModal() == wxID_OK) use(chooser.path());
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/treectrl.h>

class FolderChooser : public wxDialog {
public:
    FolderChooser(wxWindow* parent, const std::string& start);

    // The chosen folder as a Windows path ("C:\\Program Files"); empty when nothing is selected.
    std::string path() const;
    // The drives shown at the top of the tree ("C:", "Z:", ...).
    std::vector<std::string> drives() const;
    // The folders below one (their names), as the tree lists them.
    static std::vector<std::string> folders(const std::string& windowsPath);

    wxTreeCtrl* tree = nullptr;

private:
    void fill(const wxTreeItemId& item);
    wxTreeItemId select(const std::string& windowsPath);
    std::string pathOf(const wxTreeItemId& item) const;
};
