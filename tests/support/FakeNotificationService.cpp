// SPDX-License-Identifier: MIT
#include "support/FakeNotificationService.h"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <condition_variable>
#include <thread>

namespace test {
namespace {

// Starts a private session bus and answers org.freedesktop.Notifications on it from a thread of
// its own. The constructor launches the daemon, then waits while that thread connects, registers
// its object and asks for the name; on success the thread goes on to run a GLib main loop. Method
// calls arrive in that loop and are recorded in a list under a mutex, which Shown copies for the
// test. The destructor takes things down in turn: environment, loop, thread, connection, daemon.
constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

}  // namespace

struct FakeNotificationService::Impl {
    std::string address;
    int daemonPid = 0;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    std::thread thread;
    // Guards shown, which the loop's thread appends to while the test's thread may be reading it.
    std::mutex mutex;
    std::vector<ShownNotification> shown;
    bool ready = false;

    static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* params, GDBusMethodInvocation* invocation, gpointer user) {
        auto* self = static_cast<Impl*>(user);
        std::string name = method;
        if (name == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariant *actions, *hints;
            gint32 timeout;
            // The & items borrow strings that params owns, so they are not freed here. The @ items
            // hand over new references, which is why actions and hints are unreferenced below.
            g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            ShownNotification n{app, summary, body, icon, -1};
            guchar urgency = 0;
            // The lookup succeeds only when the hint is present and is a byte; otherwise urgency
            // keeps its -1.
            if (g_variant_lookup(hints, "urgency", "y", &urgency)) n.urgency = urgency;
            g_variant_unref(actions);
            g_variant_unref(hints);
            guint32 id = 0;
            {
                std::lock_guard lock(self->mutex);
                self->shown.push_back(n);
                // The id is the new length of the list, so the first notification gets 1 and an id
                // is not 0. A notification that replaces another is still added as an entry of its
                // own.
                id = static_cast<guint32>(self->shown.size());
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "test", "1", "1.2"));
        } else {
            // CloseNotification ends up here. A null value is sent as an empty reply, so the
            // caller does not wait for a timeout.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    // With --fork the launched command returns while the daemon lives on, so pclose does not
    // block. The first line read is taken as the address and the second as the process id; both
    // are needed for success.
    bool StartDaemon() {
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return false;
        char line[512] = {};
        if (std::fgets(line, sizeof line, out)) address = line;
        if (std::fgets(line, sizeof line, out)) daemonPid = std::atoi(line);
        ::pclose(out);
        while (!address.empty() && (address.back() == '\n' || address.back() == ' ')) address.pop_back();
        return !address.empty() && daemonPid > 0;
    }

    bool Serve() {
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) return g_clear_error(&error), false;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {Call, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that finds the name
        // owned also finds the object behind it.
        guint object = g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                         node->interfaces[0], &vtable, this, nullptr, &error);
        // The registration holds its own reference to the interface description, so the parsed
        // node can go.
        g_dbus_node_info_unref(node);
        if (!object) return g_clear_error(&error), false;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (!reply) return g_clear_error(&error), false;
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result == 1;  // the primary owner
    }
};

// When the daemon does not start, no thread or loop is made, running_ stays false and the
// environment is left alone.
FakeNotificationService::FakeNotificationService() : impl_(std::make_unique<Impl>()) {
    if (!impl_->StartDaemon()) return;
    impl_->context = g_main_context_new();
    impl_->loop = g_main_loop_new(impl_->context, FALSE);
    std::mutex started;
    std::unique_lock wait(started);
    bool ok = false;
    std::condition_variable cv;
    bool done = false;
    impl_->thread = std::thread([this, &ok, &cv, &done, &started] {
        // GDBus delivers method calls to the context that is the thread's default at registration,
        // so this must come before Serve.
        g_main_context_push_thread_default(impl_->context);
        bool served = impl_->Serve();
        {
            std::lock_guard lock(started);
            ok = served;
            done = true;
        }
        cv.notify_one();
        if (served) g_main_loop_run(impl_->loop);
        g_main_context_pop_thread_default(impl_->context);
    });
    // The mutex has been held since before the thread started, so the thread can set done only
    // once this wait lets go of it.
    cv.wait(wait, [&] { return done; });
    running_ = ok;
    if (ok) env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", impl_->address);
}

FakeNotificationService::~FakeNotificationService() {
    env_.reset();
    if (impl_->loop) {
        g_main_loop_quit(impl_->loop);
        g_main_context_wakeup(impl_->context);
    }
    // The thread works with the loop and the connection, so both are released only after it has
    // ended.
    if (impl_->thread.joinable()) impl_->thread.join();
    if (impl_->connection) {
        g_dbus_connection_close_sync(impl_->connection, nullptr, nullptr);
        g_object_unref(impl_->connection);
    }
    if (impl_->loop) g_main_loop_unref(impl_->loop);
    if (impl_->context) g_main_context_unref(impl_->context);
    // The forked daemon does not end with this object, so it is stopped through the process id it
    // printed.
    if (impl_->daemonPid > 0) ::kill(impl_->daemonPid, SIGTERM);
}

std::vector<ShownNotification> FakeNotificationService::Shown() {
    std::lock_guard lock(impl_->mutex);
    return impl_->shown;
}

}  // namespace test
