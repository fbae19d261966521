// SPDX-License-Identifier: MIT
#include "platform/dialog_template.h"

#include <QString>
#include <vector>

namespace {
// Keeps one process-wide list of pointers to templates, matched by name without regard to case;
// the list is built on first use, so a static initialiser elsewhere may register a template before
// main runs.
std::vector<const DialogTemplate*>& Registry() {
    static std::vector<const DialogTemplate*> registry;
    return registry;
}

bool SameName(std::string_view a, const char* b) {
    return QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialog) {
    // The loop holds a reference to the slot itself, so a replacement takes its predecessor's
    // place in the order.
    for (const DialogTemplate*& known : Registry()) {
        if (SameName(dialog.Name, known->Name)) {
            known = &dialog;  // the later registration replaces the earlier one
            return;
        }
    }
    Registry().push_back(&dialog);
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const DialogTemplate* known : Registry())
        if (SameName(name, known->Name))
            return known;
    return nullptr;
}

const std::vector<const DialogTemplate*>& RegisteredDialogTemplates() { return Registry(); }
