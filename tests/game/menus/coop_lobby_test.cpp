// The co-op page as a player meets it on the main menu: opened and driven through the input
// router (keys, gamepad, touch and typed text), over a network service whose client is a small
// stand-in whose phase, lobby and error the test sets before Net says the lobby changed.
#include "game/menus/coop_lobby.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/net/net_poll.h"
#include "engine/platform/command_line.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/menus/coop_link.h"
#include "game/menus/main_menu.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::StandInClient;
using testing::TempUserDir;

// Unusable characters are dropped before the cut to four: "ab-1cd" loses "-" and "1" and gives
// ABCD, where cutting first would leave AB. A code is valid at exactly four characters, so
// "L0L0k7", reduced to K7, is cleaned but still refused.
TEST(CoopLink, CodesKeepOnlyTheAlphabetInCapitalsAndAtMostFourCharacters) {
    struct Case {
        const char* typed;
        const char* code;
        bool valid;
    };
    for (const Case c :
         {Case{"abcd9", "ABCD", true}, Case{"ab-1cd", "ABCD", true}, Case{"I1O0", "", false},
          Case{"L0L0k7", "K7", false}, Case{"ABC", "ABC", false}, Case{"K7QX", "K7QX", true}}) {
        EXPECT_EQ(CoopLink::sanitize_code(c.typed), c.code) << c.typed;
        EXPECT_EQ(CoopLink::is_valid_code(CoopLink::sanitize_code(c.typed)), c.valid) << c.typed;
    }
    // Sanitizing would change these, so they are not codes as they stand.
    EXPECT_FALSE(CoopLink::is_valid_code("abcd"));
    EXPECT_FALSE(CoopLink::is_valid_code("ABCDE"));
}

TEST(CoopLink, PhaseOfARecordWithoutOne) {
    struct Case {
        Dictionary state;
        const char* phase;
    };
    // With no "phase" the code decides first: empty or absent means idle. With a code, "playing"
    // tells loading from room. The last case has a code that would give "room", but its own
    // "phase" wins.
    const Case cases[] = {
        {Dictionary{{"code", ""}}, "idle"},
        {Dictionary{}, "idle"},
        {Dictionary{{"code", "K7QX"}, {"playing", true}}, "loading"},
        {Dictionary{{"code", "K7QX"}, {"playing", false}}, "room"},
        {Dictionary{{"phase", "error"}, {"code", "K7QX"}}, "error"},
    };
    for (const Case& c : cases) EXPECT_EQ(CoopLink::phase_of(c.state), c.phase);
}

TEST(CoopLink, AWorldWithoutNetIsIdleAndEveryRoomOperationDoesNothing) {
    // A bare graph has no Net service, so each CoopLink call has to cope with finding none.
    SceneGraph graph;
    Node* node = graph.root()->add_child(std::make_unique<Node>("Alone"));
    EXPECT_FALSE(CoopLink::available(node));
    // Without Net the local player counts as the host, so code that asks for the host's say also
    // works offline.
    EXPECT_TRUE(CoopLink::is_host(node));
    EXPECT_EQ(CoopLink::phase(node), CoopLink::PHASE_IDLE);
    CoopLink::create_room(node);
    CoopLink::join_room(node, "K7QX");
    CoopLink::leave_room(node);
    EXPECT_EQ(CoopLink::phase(node), CoopLink::PHASE_IDLE);
}

// The helpers build on each other: open_page fills `net` and `lobby`, join_as needs `net`, and
// set_lobby needs the `client` that join_as leaves. All three pointers are borrowed, and `client`
// must not be followed once Net has dropped it.
class CoopLobbyTest : public ::testing::Test {
protected:
    /// The main menu with missions 1 and 2 open, the co-op page opened from its button.
    void open_page(const char* locale = "en", const CommandLine& args = CommandLine()) {
        // Emplacing destroys any earlier rig with its graph, so a test may call this once per
        // case. `net` and `lobby` are looked up again below; `client` stays stale until the next
        // join_as.
        rig.emplace(MenuPaths::MAIN_MENU, locale, args);
        net = Net::of(rig->graph);
        Services::of(rig->graph).save_manager()->unlock_level(1);
        rig->frames(1);
        auto* menu = rig->scene<MainMenu>();
        ASSERT_NE(menu, nullptr);
        lobby = dynamic_cast<CoopLobby*>(menu->page("CoopLobby"));
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(menu->button("UI_COOP"), nullptr);
        rig->key(Key::DOWN);
        rig->key(Key::DOWN);
        // Two presses down have to land on the co-op button. Checked before Enter, so a changed
        // menu order fails here and does not open some other page.
        ASSERT_EQ(rig->focused(), menu->button("UI_COOP"));
        rig->key(Key::ENTER);
        ASSERT_TRUE(lobby->is_visible());
    }

    /// Plays online in `slot` through a stand-in client in `phase`.
    StandInClient* join_as(int slot, NetClient::Phase phase) {
        net->set_mode(Net::Mode::CLIENT);
        net->set_local_slot(slot);
        client = dynamic_cast<StandInClient*>(net->adopt_client(std::make_unique<StandInClient>()));
        client->room = "K7QX";
        client->phase = phase;
        // The fields above were set silently; the page follows them when this signal goes out, so
        // it comes last.
        net->lobby_changed.emit();
        return client;
    }
    // An empty `level_id` stands for a room whose mission has not been chosen yet, which is what
    // makes the host's page send its own choice.
    void set_lobby(bool first, bool second, const std::string& level_id = "") {
        client->lobby = Dictionary{{"code", "K7QX"},
                                   {"slots", Array{first, second}},
                                   {"level_id", level_id},
                                   {"playing", false}};
        net->lobby_changed.emit();
    }
    std::string shown(const Label* label) const { return label->displayed_text(); }

    // Members are destroyed in reverse order, so the user folder, declared before the rig, exists
    // before the menu is built and goes after it.
    TempUserDir user;
    // Optional because the locale and command line are known only when open_page is called.
    std::optional<MenuRig> rig;
    Net* net = nullptr;
    CoopLobby* lobby = nullptr;
    StandInClient* client = nullptr;
};

TEST_F(CoopLobbyTest, HomeTakesOnlyAValidCodeTypedIntoTheField) {
    open_page();
    EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
    EXPECT_EQ(rig->focused(), lobby->create_button());
    EXPECT_FALSE(lobby->create_button()->is_disabled());
    EXPECT_FALSE(lobby->unavailable_label()->is_visible());
    EXPECT_TRUE(lobby->join_button()->is_disabled());

    rig->key(Key::DOWN);
    ASSERT_EQ(rig->focused(), lobby->code_field());
    // Letter by letter the field holds A, AB, AB, AB, ABC: the dash and the 1 are dropped as they
    // are typed, leaving one character short of a code.
    for (const char* typed : {"a", "b", "-", "1", "c"}) rig->send(ui_test::text(typed));
    EXPECT_EQ(lobby->code_field()->text(), "ABC");
    EXPECT_TRUE(lobby->join_button()->is_disabled());
    // Enter on a short code sends nothing.
    rig->key(Key::ENTER);
    // The field's Enter obeys the same rule as the disabled Join button, so no client has been
    // made.
    EXPECT_EQ(net->client(), nullptr);
    rig->send(ui_test::text("d"));
    rig->send(ui_test::text("e"));
    EXPECT_EQ(lobby->code_field()->text(), "ABCD");
    // The "d" completes the code and the "e" is refused. The caret has to stay at 4, the end of
    // the text, and not move on for the refused letter.
    EXPECT_EQ(lobby->code_field()->caret_column(), 4);
    EXPECT_FALSE(lobby->join_button()->is_disabled());

    rig->key(Key::ENTER);
    // With four characters Enter joins without the Join button being pressed; a client now exists
    // and Net holds the code.
    ASSERT_NE(net->client(), nullptr);
    EXPECT_EQ(net->room_code, "ABCD");
    const auto& lines = rig->log->lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "net_status(NET_STATUS_CONNECTING)"),
              lines.end());
}

TEST_F(CoopLobbyTest, ConnectingShowsCancelWhichEndsTheAttempt) {
    open_page();
    join_as(0, NetClient::Phase::CONNECTING);
    EXPECT_EQ(lobby->shown_view(), CoopLobby::CONNECTING);
    EXPECT_EQ(rig->focused(), lobby->cancel_button());
    // South presses the focused control, here Cancel, so the focus check above is what gives this
    // press its meaning.
    rig->pad(GamepadButton::SOUTH);
    EXPECT_EQ(net->client(), nullptr);
    EXPECT_FALSE(net->is_online());
    EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
    // Cancelling ends the attempt, not the page: the player is back at the home view and can try
    // again.
    EXPECT_TRUE(lobby->is_visible());
}

TEST_F(CoopLobbyTest, HostSeesTheSlotsPicksAMissionAndStartsOnceBothAreIn) {
    open_page();
    join_as(0, NetClient::Phase::ROOM);
    set_lobby(true, false);
    ASSERT_EQ(lobby->shown_view(), CoopLobby::ROOM);
    EXPECT_EQ(shown(lobby->room_code_label()), "K7QX");
    EXPECT_EQ(shown(lobby->slot_label(0)), "P1 (you)  ready");
    EXPECT_EQ(shown(lobby->slot_label(1)), "P2 Partner  waiting...");
    EXPECT_EQ(lobby->slot_label(0)->theme_color("font_color"), lobby->ok_color);
    EXPECT_EQ(lobby->slot_label(1)->theme_color("font_color"), lobby->waiting_color);
    // Levels 1 and 2 are open: the furthest real mission is chosen, and the room told so.
    EXPECT_EQ(shown(lobby->mission_label()), "Mission 2  Ruined Town");
    // ASSERT guards the front() below, which must not be called on an empty list.
    ASSERT_FALSE(client->sent.empty());
    EXPECT_EQ(client->sent.front(), NetControl::select_level("level2"));
    EXPECT_TRUE(lobby->start_button()->is_visible());
    // With one player in, the host sees Start but cannot press it.
    EXPECT_TRUE(lobby->start_button()->is_disabled());
    EXPECT_TRUE(lobby->share_label()->is_visible());
    EXPECT_FALSE(lobby->host_chooses_label()->is_visible());
    // The Enter presses below act on this arrow and step the mission back.
    EXPECT_EQ(rig->focused(), lobby->previous_button());

    // The arrows wrap around the open missions, the test level among them.
    client->sent.clear();
    rig->key(Key::ENTER);
    EXPECT_EQ(shown(lobby->mission_label()), "Mission 1  Swamp Crossing");
    rig->key(Key::ENTER);
    EXPECT_EQ(shown(lobby->mission_label()), "TEST");
    rig->tap(lobby->next_button());
    EXPECT_EQ(shown(lobby->mission_label()), "Mission 1  Swamp Crossing");
    // Starting from mission 2, two steps back and one forward give level1, test, level1. The whole
    // list is compared, so a press that sent nothing, or sent twice, would fail.
    const std::vector<Array> picks = {NetControl::select_level("level1"),
                                      NetControl::select_level("test"),
                                      NetControl::select_level("level1")};
    EXPECT_EQ(client->sent, picks);

    // The room now names the mission the host picked last and has its second player, which turns
    // Start on.
    set_lobby(true, true, "level1");
    EXPECT_EQ(shown(lobby->slot_label(1)), "P2 Partner  ready");
    EXPECT_FALSE(lobby->start_button()->is_disabled());
    client->sent.clear();
    rig->tap(lobby->start_button());
    ASSERT_EQ(client->sent.size(), 1u);
    // Start sends a single message, and it carries the mission on show.
    EXPECT_EQ(client->sent[0], NetControl::host_start("level1", true));

    // While the level loads Start stays off, and closing the page keeps the room.
    client->phase = NetClient::Phase::LOADING;
    net->lobby_changed.emit();
    EXPECT_EQ(lobby->shown_view(), CoopLobby::ROOM);
    EXPECT_TRUE(lobby->start_button()->is_disabled());
    rig->key(Key::ESCAPE);
    EXPECT_FALSE(lobby->is_visible());
    // The very same client is still there. In the ROOM phase, closing the page would have dropped
    // it, as ClosingThePageInARoomLeavesIt shows.
    EXPECT_EQ(net->client(), client);
}

TEST_F(CoopLobbyTest, GuestSeesTheHostsChoiceWithoutArrowsOrStart) {
    open_page();
    join_as(1, NetClient::Phase::ROOM);
    set_lobby(true, true, "level1");
    ASSERT_EQ(lobby->shown_view(), CoopLobby::ROOM);
    // A host's page announces a mission by itself; a guest's must stay silent, since the choice is
    // not the guest's to make.
    EXPECT_TRUE(client->sent.empty());
    EXPECT_EQ(shown(lobby->slot_label(0)), "P1 Partner  ready");
    EXPECT_EQ(shown(lobby->slot_label(1)), "P2 (you)  ready");
    EXPECT_EQ(shown(lobby->mission_label()), "Mission 1  Swamp Crossing");
    // The buttons and the label have different pointer types, and a braced list needs one common
    // type, hence the casts.
    for (Control* hidden :
         {static_cast<Control*>(lobby->previous_button()),
          static_cast<Control*>(lobby->next_button()), static_cast<Control*>(lobby->start_button()),
          static_cast<Control*>(lobby->share_label())}) {
        EXPECT_FALSE(hidden->is_visible());
    }
    EXPECT_TRUE(lobby->host_chooses_label()->is_visible());
    // Focus goes to Leave here, where the host's page starts on the previous arrow, and the Enter
    // further down relies on it.
    EXPECT_EQ(rig->focused(), lobby->leave_button());
    set_lobby(true, true, "level2");
    EXPECT_EQ(shown(lobby->mission_label()), "Mission 2  Ruined Town");
    // An id that matches no mission shows a dash, so a level this game does not know leaves the
    // page working.
    set_lobby(true, true, "nowhere");
    EXPECT_EQ(shown(lobby->mission_label()), "-");

    // Leaving ends the room and brings the home view back.
    rig->key(Key::ENTER);
    EXPECT_EQ(net->client(), nullptr);
    EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
}

TEST_F(CoopLobbyTest, ErrorShowsTheTranslatedKeyAndRetryGoesHome) {
    struct Case {
        const char* locale;
        const char* error;
        const char* text;
    };
    // The last case has no error key at all and falls back to the general message, so the player
    // is not shown an empty error.
    for (const Case c : {Case{"en", "NET_ERROR_ROOM_FULL", "That room is full."},
                         Case{"fr", "NET_ERROR_ROOM_NOT_FOUND", "Aucun salon avec ce code."},
                         Case{"en", "", "Something went wrong with the connection."}}) {
        SCOPED_TRACE(c.error);
        // Each case starts from a new menu, so no view or status is left from the one before.
        open_page(c.locale);
        join_as(0, NetClient::Phase::CONNECTING);
        // A status is put up first; otherwise the empty line checked after the error would prove
        // nothing.
        Services::of(rig->graph).events()->net_status.emit("NET_STATUS_CONNECTING");
        EXPECT_FALSE(shown(lobby->status_label()).empty());
        client->phase = NetClient::Phase::ERROR;
        client->error = c.error;
        net->lobby_changed.emit();
        ASSERT_EQ(lobby->shown_view(), CoopLobby::ERROR);
        EXPECT_EQ(shown(lobby->error_label()), c.text);
        EXPECT_EQ(shown(lobby->status_label()), "");
        // No status shows over an error.
        Services::of(rig->graph).events()->net_status.emit("NET_STATUS_RECONNECTING");
        // A status that arrives during the error is ignored as well, not just the one that was
        // already showing.
        EXPECT_EQ(shown(lobby->status_label()), "");
        EXPECT_EQ(rig->focused(), lobby->retry_button());
        // Retry is focused, so South presses it. It drops the failed client and returns home
        // without connecting again by itself.
        rig->pad(GamepadButton::SOUTH);
        EXPECT_EQ(net->client(), nullptr);
        EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
    }
}

// No gateway runs at the address: creating a room and joining one by its code both end in the
// page saying the server could not be reached, since no connection was ever made to be lost.
TEST_F(CoopLobbyTest, WithNoGatewayTheServerCouldNotBeReached) {
    // A port bound but never listened on refuses every connection, and stays taken meanwhile.
    const int refusing = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the zeroed struct, which lets the system pick a free one; getsockname
    // then tells which it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &size);
    // The port is in network byte order and has to be converted before it goes into the text.
    const std::string url = "--net-url=http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // The first entry takes the program name's place. `argv` points into `url`, so `url` has to
    // live as long as `argv` is used.
    const char* argv[] = {"tarvik", url.c_str()};

    struct Case {
        const char* locale;
        bool join;
        const char* text;
    };
    for (const Case c : {Case{"en", false, "The server could not be reached."},
                         Case{"en", true, "The server could not be reached."},
                         Case{"fr", false, "Le serveur est injoignable."},
                         Case{"fr", true, "Le serveur est injoignable."}}) {
        SCOPED_TRACE(std::string(c.locale) + (c.join ? ", joining" : ", creating"));
        open_page(c.locale, CommandLine(2, argv));
        if (c.join) {
            // The tap gives the field focus so the typed letters reach it. They become K7QX, a
            // valid code, without which Join would stay disabled.
            rig->tap(lobby->code_field());
            for (const char* typed : {"k", "7", "q", "x"}) rig->send(ui_test::text(typed));
            rig->tap(lobby->join_button());
        } else {
            rig->tap(lobby->create_button());
        }
        // Nothing has polled the network yet, so the refusal cannot have arrived and the waiting
        // view must be showing.
        EXPECT_EQ(lobby->shown_view(), CoopLobby::CONNECTING);
        // The refusal comes back through the sockets, in real time.
        for (int i = 0; i < 2500 && lobby->shown_view() == CoopLobby::CONNECTING; ++i) {
            // The loop ends as soon as the view changes. At 2500 rounds of at least 2 ms each it
            // waits 5 seconds or somewhat more before the check below fails.
            rig->frames(1);
            // Frames alone do not bring the socket's result in; without this call the page would
            // go on connecting.
            NetPoll::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(lobby->shown_view(), CoopLobby::ERROR);
        EXPECT_EQ(shown(lobby->error_label()), c.text);
        rig->tap(lobby->retry_button());
        EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
    }
    ::close(refusing);
}

TEST_F(CoopLobbyTest, StatusLineShowsEachStatusUntilTheNextPress) {
    open_page("fr");
    Events* events = Services::of(rig->graph).events();
    events->net_status.emit("NET_STATUS_PARTNER_LEFT");
    EXPECT_EQ(shown(lobby->status_label()), "Votre partenaire est parti");
    events->net_status.emit("NET_STATUS_PARTNER_BACK");
    // The newer status replaces the older one; they do not queue up.
    EXPECT_EQ(shown(lobby->status_label()), "Votre partenaire est de retour");
    // Creating a room asks the gateway (never answered here: nothing polls the network) and
    // clears the line; cancelling the wait goes home.
    rig->key(Key::ENTER);
    EXPECT_EQ(shown(lobby->status_label()), "");
    EXPECT_EQ(lobby->shown_view(), CoopLobby::CONNECTING);
    EXPECT_EQ(rig->focused(), lobby->cancel_button());
    // Enter presses Cancel, which the line above found focused.
    rig->key(Key::ENTER);
    EXPECT_EQ(lobby->shown_view(), CoopLobby::HOME);
    // A status while the page is hidden is not kept for its next opening.
    rig->key(Key::ESCAPE);
    // Emitted while the page is closed. Opening it again must show an empty line, not this old
    // news.
    events->net_status.emit("NET_STATUS_RECONNECTED");
    rig->scene<MainMenu>()->open_page("CoopLobby");
    EXPECT_EQ(shown(lobby->status_label()), "");
}

TEST_F(CoopLobbyTest, ClosingThePageInARoomLeavesIt) {
    open_page();
    join_as(0, NetClient::Phase::ROOM);
    set_lobby(true, false);
    // East closes the page. In the ROOM phase that also gives up the client and the online mode,
    // so no player is left in a room that no page shows.
    rig->pad(GamepadButton::EAST);
    EXPECT_FALSE(lobby->is_visible());
    EXPECT_EQ(net->client(), nullptr);
    EXPECT_FALSE(net->is_online());
    // Focus returns to the button the page was opened from, so keys and gamepad can go on from
    // there.
    EXPECT_EQ(rig->focused(), rig->scene<MainMenu>()->button("UI_COOP"));
}

}  // namespace
}  // namespace tarvik
