#pragma once
// Scenario steps that reach into the running world, for whole-mission tests (added to the
// scenario runner with AddVerb / AddCondition):
//   hold <key | mouse0 | mouse1 | mouse2> <seconds>   held that long; the script goes on at once
//   stick move|look <x> <y> <seconds>   a finger on the first on-screen stick (move: the knob
//                                       pulled to x, y of its range, -1..1) or look area (look: a
//                                       drag of x, y screen pixels spread over the time); the
//                                       script goes on at once
//   mouse <dx> <dy>                     one relative mouse motion, in screen pixels
//   message <object name or path> <message> [<text>]   GameObject::SendMessage, the text (if
//                                       given) as its argument
//   set <Type>.<field> <value>          a reflected field of the first active <Type>, or a
//                                       shared static registered by that name ("Constants.level");
//                                       the value is read as JSON (5, true, [1,2,3]) or else as text
//   teleport <object | tag:Tag> <x> <y> <z>            moves the object, and its body at rest
// Conditions (for expect and wait-until):
//   value <Type>.<field> ==|!=|<|<=|>|>=|~ <number>  ~ is within 1%
//   near <object | tag:Tag> <x> <y> <z> <distance>
//   count <Type> ==|!=|<|<=|>|>=|~ <n>   the active, enabled components of that type
#include <string>

namespace eng {
void AddDevScenarioVerbs();

// The comparisons the numeric conditions share (for a game's own conditions too):
// ==, !=, <, <=, >, >= and ~ (within 1%); == allows a millionth for decimal round-off.
bool IsComparison(const std::string& op);
bool CompareNumbers(double got, const std::string& op, double want);
}  // namespace eng
