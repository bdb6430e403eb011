#pragma once
// A class's message routing held as data: each entry names a message, a
// notification code and a control id, and the member function that handles
// it. A dialog dispatches from its OnCommand/OnNotify/OnMessage hooks with
// RouteMessage. An observing entry sees a message that the window's default
// handling must still get (activation, timers).
#include <windows.h>

template <class T>
struct MessageRoute {
    enum Kind { Command, Notify, Size, Observe };
    UINT message;  // WM_COMMAND, WM_NOTIFY, WM_SIZE or the message observed
    UINT code;     // notification code (BN_CLICKED, menu commands: 0)
    UINT id;       // control or command id
    Kind kind;
    void (T::*onCommand)();
    void (T::*onNotify)(NMHDR*, LRESULT*);
    void (T::*onSize)(UINT, int, int);
    void (T::*onObserve)(WPARAM, LPARAM);
};

template <class T>
constexpr MessageRoute<T> CommandRoute(UINT id, void (T::*handler)()) {
    return {WM_COMMAND, 0, id, MessageRoute<T>::Command, handler, nullptr, nullptr, nullptr};
}

template <class T>
constexpr MessageRoute<T> NotifyRoute(UINT code, UINT id, void (T::*handler)(NMHDR*, LRESULT*)) {
    return {WM_NOTIFY, code, id, MessageRoute<T>::Notify, nullptr, handler, nullptr, nullptr};
}

template <class T>
constexpr MessageRoute<T> SizeRoute(void (T::*handler)(UINT, int, int)) {
    return {WM_SIZE, 0, 0, MessageRoute<T>::Size, nullptr, nullptr, handler, nullptr};
}

// The handler sees the message; the window's default handling follows.
template <class T>
constexpr MessageRoute<T> ObserveRoute(UINT message, void (T::*handler)(WPARAM, LPARAM)) {
    return {message, 0, 0, MessageRoute<T>::Observe, nullptr, nullptr, nullptr, handler};
}

// Calls the handler of the first matching entry; TRUE when one was found
// and handled the message (an observing entry leaves it unhandled).
template <class T, size_t N>
BOOL RouteMessage(T* target, const MessageRoute<T> (&routes)[N], UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageRoute<T>& route : routes) {
        if (route.message != msg) continue;
        switch (route.kind) {
        case MessageRoute<T>::Command:
            if (HIWORD(wParam) != route.code || LOWORD(wParam) != route.id) continue;
            (target->*route.onCommand)();
            *result = 0;
            return TRUE;
        case MessageRoute<T>::Notify: {
            NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code != route.code || header->idFrom != route.id) continue;
            *result = 0;
            (target->*route.onNotify)(header, result);
            return TRUE;
        }
        case MessageRoute<T>::Size:
            (target->*route.onSize)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            *result = 0;
            return TRUE;
        case MessageRoute<T>::Observe:
            (target->*route.onObserve)(wParam, lParam);
            return FALSE;
        }
    }
    return FALSE;
}
