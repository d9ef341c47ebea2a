// A small window-system probe for the real-input test: it runs as its own
// X client beside the program under test.
//
//   x11_peek grab X Y W H FILE   saves that part of the screen (PPM or PNG by FILE's suffix)
//   x11_peek clip                prints the clipboard's text
//   x11_peek ping WINDOW MS      asks the window's program whether it still
//                                handles events (_NET_WM_PING); exit 0 when it
//                                answered within MS milliseconds, 1 when not
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// A program whose event loop runs answers a ping by sending it back to the
// root window; our own connection listens there, so no Qt event reader of
// ours can take the answer first.
int ping(xcb_window_t window, int ms) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), pingAtom = atom(c, "_NET_WM_PING");
    const uint32_t stamp = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    xcb_client_message_event_t msg{};
    msg.response_type = XCB_CLIENT_MESSAGE;
    msg.format = 32;
    msg.window = window;
    msg.type = protocols;
    msg.data.data32[0] = pingAtom;
    msg.data.data32[1] = stamp;
    msg.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&msg));
    xcb_flush(c);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int answered = 1;
    while (answered && std::chrono::steady_clock::now() < end && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->type == protocols && m->data.data32[0] == pingAtom && m->data.data32[1] == stamp) answered = 0;
        }
        std::free(e);
    }
    xcb_disconnect(c);
    return answered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "ping") == 0)
        return ping(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "grab") == 0) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
        const QImage shot =
            app.primaryScreen()->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB888);
        if (shot.width() != w || shot.height() != h) return 1;
        return shot.save(QString::fromLocal8Bit(argv[6])) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "clip") == 0) {
        const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return 0;
    }
    std::fprintf(stderr, "usage: x11_peek grab X Y W H FILE | x11_peek clip | x11_peek ping WINDOW MS\n");
    return 2;
}
