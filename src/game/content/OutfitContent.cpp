// SPDX-License-Identifier: MIT
#include "game/content/OutfitContent.h"

#include "platform/data.h"

namespace {

OutfitDef ReadOutfit(const DataNode& n) {
    OutfitDef o;
    o.name = n.String("name");
    o.price = n.IntIn("price", 0, 1000000);
    // This is the one value here whose lower bound lies above zero, so a loaded outfit never has a
    // fire rate of 0.
    o.fireRate = n.FloatIn("fireRate", 0.05f, 10);
    o.speedMove = n.FloatIn("speedMove", 0, 50);
    o.damage = n.FloatIn("damage", 0, 10000);
    o.protection = n.FloatIn("protection", 0, 10);
    o.range = n.FloatIn("range", 0, 100);
    for (const DataNode& part : n["clothes"].Items()) o.clothes.push_back(part.AsString());
    return o;
}

}  // namespace

std::vector<OutfitDef> LoadOutfits() {
    DataNode list = Content::Load("outfits.json")["outfits"];
    std::vector<OutfitDef> outfits;
    for (const DataNode& n : list.Items()) outfits.push_back(ReadOutfit(n));
    // Seven entries make every number from 0 to 6 a valid index. Extra outfits are kept, but
    // inserting one earlier in the list shifts the numbers of those after it.
    if (outfits.size() < static_cast<size_t>(kOutfitCount))
        list.Fail("needs at least " + std::to_string(kOutfitCount) + " outfits (numbers 0 to 6), has " +
                  std::to_string(outfits.size()));
    return outfits;
}
