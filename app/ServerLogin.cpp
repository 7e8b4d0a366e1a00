/*
 * Connects the store in the background and, if that try wanted a password, asks for one and tries
 * again. The prompt callback opens no dialog itself, since it may run off the window's thread: it
 * notes the request and returns what has been typed so far.
 */
#include "app/ServerLogin.h"

#include "app/WindowCaller.h"
#include "core/AppError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "store/LabelStore.h"

#include <memory>

void connectToServer(LabelStore &store, const DatabasePlace &place, WindowCaller &caller, Dialogs &dialogs, QWidget *window)
{
    struct Password
    {
        bool asked = false;
        std::optional<QString> typed;
    };
    const auto password = std::make_shared<Password>();
    const PasswordPrompt prompt = [password] {
        password->asked = true;
        return password->typed;
    };
    const auto attempt = [&] { caller.runInBackground([&] { store.connect(place, prompt); }); };
    try {
        attempt();
    } catch (const AppError &) {
        if (!password->asked || password->typed)
            throw;
        password->typed = dialogs.inputSecret(window, Msg::serverPasswordTitle(), Msg::serverPasswordPrompt(place.address));
        // A cancelled question passes on the first try's error.
        if (!password->typed)
            throw;
        attempt();
    }
}
