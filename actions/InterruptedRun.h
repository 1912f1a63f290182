// What the next run of a product's installer or uninstaller does with an earlier run of the product that
// was interrupted (killed, or the machine went down) and left its journal (RunJournal.h): an installation
// is taken back as far as it got (the user's replaced files written back byte for byte, the files and
// folders it made removed, its registry and other actions undone, its registration removed, its partial
// files deleted); an uninstallation is finished from its action log, and its registration removed once
// nothing of the product is left. Called with the product's lock held, before the run changes anything.
//
//   std::string line;
//   if (InterruptedRun::recover(installer, journal, "Tiny Viewer", false, line) != InterruptedRun::Outcome::None)
//       ui.showMessage(line.c_str(), nullptr, 0, GenericUI::kMessageUntitled);
#pragma once

#include <string>

class RunJournal;
class Wini;

namespace InterruptedRun {

enum class Outcome {
    None,        // no interrupted run
    Reverted,    // an installation was taken back
    Finished,    // an uninstallation was finished
    Continued,   // an uninstallation of the product, which this run (an uninstallation) carries on
    Failed,      // something could not be undone (logged); the rest was
};

// `journal` is the journal of this run's product (of this run's kind); its file on disk is the earlier
// run's. `uninstalling`: this run is itself an uninstallation of the product. `lineOut`: the one line
// that tells the user what was done.
Outcome recover(Wini& host, RunJournal& journal, const std::string& product, bool uninstalling,
                std::string& lineOut);

} // namespace InterruptedRun
