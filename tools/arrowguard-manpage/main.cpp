// SPDX-License-Identifier: MIT
// Writes the manual page arrowguard(6) from the launcher's own tables of flags and controls, the
// ones --help prints, so the page never names a flag the game does not take.
// Usage: arrowguard-manpage VERSION > arrowguard.6
#include <iostream>
#include <string>

#include "app/CommandLine.h"

namespace {

// roff treats a leading dot or quote as a request and backslashes as escapes.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each input character is looked at once, so the backslashes added here are not escaped
        // again: --data-dir becomes \-\-data\-dir. The \- form prints a real minus sign, which can
        // be copied to a shell.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // \& prints nothing but takes the first place on the line, so the dot or quote is read as
    // text. Only the first character is checked, so the text passed in should be a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Each flag stands in brackets on a source line of its own, and roff fills those lines into one
// paragraph. The italic value appears only for flags that take one.
void Synopsis() {
    std::cout << ".SH SYNOPSIS\n.B arrowguard\n";
    for (const HelpLine& f : FlagTable())
        std::cout << "[\\fB" << Roff(f.name) << "\\fR" << (f.value.empty() ? "" : " \\fI" + Roff(f.value) + "\\fR")
                  << "]\n";
}

void Options() {
    std::cout << ".SH OPTIONS\n";
    // .TP takes the next line as the tag and what follows as its indented text, so the newline
    // between name and help matters. The full stop is added here, so the table's help texts should
    // end without one.
    for (const HelpLine& f : FlagTable())
        std::cout << ".TP\n\\fB" << Roff(f.name) << "\\fR" << (f.value.empty() ? "" : " \\fI" + Roff(f.value) + "\\fR")
                  << "\n" << Roff(f.help) << ".\n";
}

void Controls() {
    std::cout << ".SH CONTROLS\n";
    for (const HelpLine& c : ControlTable()) std::cout << ".TP\n\\fB" << Roff(c.name) << "\\fR\n" << Roff(c.help) << ".\n";
}

// Printed as it stands, without Roff: hyphens that matter are escaped by hand, and a line may
// start with a dot only if it is a request.
const char* kDescription = R"(.SH DESCRIPTION
A small 3D arcade game. An archer stands in a walled arena. Before each level the player paints
obstacle blocks on a grid to shape the zombies' path; then waves of zombies walk in around the
blocks, and the archer, steered with a floating on\-screen joystick, turns to the nearest zombie in
range and shoots by itself. Coins buy outfits and power\-up upgrades in the store.
.PP
Without a display, \fB\-\-headless\fR runs the same game without a window, sound or GL, at a fixed
frame time of 1/30 s.
)";

// Ready roff source as well. It comes after the generated sections, so FILES to SEE ALSO close the
// page.
const char* kTail = R"(.SH FILES
.TP
.I $XDG_DATA_HOME/arrowguard/
Saves (\fIprefs.sqlite\fR), the reminders and the analytics (default \fI~/.local/share/arrowguard\fR),
or the folder that \fB\-\-data\-dir\fR names.
.TP
.I $XDG_CONFIG_HOME/arrowguard/window.json
The window's full\-screen choice (default \fI~/.config/arrowguard\fR).
.TP
.I $XDG_STATE_HOME/arrowguard/arrowguard.log
The log of the last run, with the few runs before it beside it as \fIarrowguard.log.1\fR and so on
(default \fI~/.local/state/arrowguard\fR).
.TP
.I share/arrowguard/data/
The game's content and settings (JSON), under the installation prefix.
.SH ENVIRONMENT
.TP
.B LANGUAGE, LC_ALL, LC_MESSAGES, LANG
The language of the interface's texts, in this order; English where no catalog matches.
.TP
.B LC_ALL, LC_TIME, LANG
The culture in which dates are written.
.TP
.B XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME
Where saves, the window's settings and the log are kept.
.SH EXIT STATUS
0 when the run ends normally or after \fB\-\-frames\fR; 1 when a trace or screenshot cannot be
written or the window cannot open; 2 for usage and data errors, with one line on standard error.
.SH SEE ALSO
.BR arrowguard\-prefs (1)
)";

}  // namespace

int main(int argc, char** argv) {
    // Without an argument the version is empty and the page is still written.
    const std::string version = argc > 1 ? argv[1] : "";
    // .TH has to come before any section, as it sets up the page. Its empty third field is the
    // date. The NAME line keeps the "name \- description" form that whatis and apropos index.
    std::cout << ".TH ARROWGUARD 6 \"\" \"arrowguard " << Roff(version) << "\" \"Games Manual\"\n"
              << ".SH NAME\narrowguard \\- shape the zombies' path with blocks, then hold the arena with your bow\n";
    Synopsis();
    std::cout << kDescription;
    Options();
    Controls();
    std::cout << kTail;
    return 0;
}
