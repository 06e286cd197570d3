// SPDX-License-Identifier: MIT
#pragma once
// The looks of a screen's widgets, read from a layout file of data/ and checked at start: each
// widget's placement, sprite, colours, text and font size by name. The code keeps the structure
// (which widget sits in which) and the wiring; the file keeps what a designer changes.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "game/content/WidgetDef.h"

class DataNode;

/// The member `key` of `n` as a sprite the interface draws (see Image); an unknown name is a
/// DataError naming the field.
std::string ReadSpriteName(const DataNode& n, std::string_view key);

class HudLayout {
public:
    enum class Kind { Rect, Image, Text, Button };
    struct Expected {
        std::string_view name;
        Kind kind;
    };

    /// Reads the object `widgets`: it must hold exactly the widgets of `required`, each with the
    /// members of its kind only. Throws DataError naming the file, the field and the fault.
    static HudLayout Read(const DataNode& widgets, std::span<const Expected> required);

    /// A widget of the required list.
    const ui::WidgetDef& operator[](std::string_view name) const;

private:
    std::map<std::string, ui::WidgetDef, std::less<>> widgets_;
};
