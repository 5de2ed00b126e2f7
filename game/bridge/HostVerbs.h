#pragma once
// The scenario verbs that set the scripted host's answers:
//   host video success|fail|silent        how later rewarded videos are answered
//   host channel <json>                   the answer to later "onChannelInfo"
//   host image <n> none|builtin|<png>     the answer to "CustomizeImg" n
//   host send <message> <argument...>     deliver a message to the receiver now
// They need the run's host to be a ScriptedHost (RegisterGame(GameHost::Scripted)).

void AddBridgeScenarioVerbs();
