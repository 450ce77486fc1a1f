// board_rules_fire.hpp -- the fireball's rule (a template: the real landing sets the group alight, the
// auto-aim's trial only counts).
#pragma once

namespace bg::rules {

template <class Burn, class Added>
void fireballRule(BoardModel& m, SlotVec& list, Slot shot, Slot touched, Burn burn, Added added) {
    if (shot == kNoSlot || m.at(shot).kind != kinds::FIREBALL) return;
    bool besideFlammable = false;
    {
        const SlotList& around = m.getSurroundings(shot);
        for (int i = 0; i < around.size(); ++i)
            if (m.at(around[i]).kind == kinds::DRY_WOOD) besideFlammable = true;
    }
    if (besideFlammable) {
        SlotVec group;
        getColorConnected(m, group, shot, kinds::DRY_WOOD);
        for (std::size_t i = 1; i < group.size(); ++i) {
            const Slot g = group[i];
            burn(g);
            const SlotList around = m.getSurroundings(g); // copied: `burn` may edit the model
            for (int j = 0; j < around.size(); ++j) {
                const Slot n = around[j];
                if (contains(list, n) || kinds::isAnchor(m.at(n).kind)) continue;
                list.push_back(n);
                added(n);
            }
        }
        return;
    }
    // Not looked up in the list: a touched collectable is then named twice (and scored twice).
    if (touched != kNoSlot && !shrugsOffChameleonAndFire(m.at(touched).kind)) list.push_back(touched);
}

} // namespace bg::rules
