#pragma once
// The main view's two dispatch tables: private messages to handlers and
// command identifiers to handlers. Numbers nobody listed do nothing.

#include <optional>
#include <span>

#include "app/view/MainViewActions.h"
#include "platform/MessageIds.h"

namespace lkv {

struct MessageRoute {
    msg::MessageId number;
    LResult (MainViewActions::*handler)(const WindowMessage&);
};

struct CommandRoute {
    cmd::CommandId id;
    void (MainViewActions::*handler)();
};

std::span<const MessageRoute> MainViewMessageRoutes();
std::span<const CommandRoute> MainViewCommandRoutes();

// The handler's result; empty when the number is not one of the view's.
std::optional<LResult> DispatchViewMessage(MainViewActions& view, const WindowMessage& message);
// True when the command is one of the view's (including the accepted range
// that does nothing); false when another window should have it.
bool DispatchViewCommand(MainViewActions& view, cmd::CommandId id);

}  // namespace lkv
