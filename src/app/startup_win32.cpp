// Start-up, step by step, in the order the program comes to life. Each step calls the part of
// the program it names; the loop at the end runs for the rest of the process's life.
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/background_posts.h"
#include "app/command_line.h"
#include "app/command_line_win32.h"
#include "app/dispatcher.h"
#include "app/event_loop_win32.h"
#include "app/glide_thread.h"
#include "app/loop_handler.h"
#include "app/main_window_win32.h"
#include "app/message_box.h"
#include "app/message_window_win32.h"
#include "app/owned_threads.h"
#include "app/placement_workers.h"
#include "app/shortcuts_win32.h"
#include "app/single_instance_win32.h"
#include "app/startup.h"
#include "app/update_workers.h"
#include "app/webview_loader_start_win32.h"
#include "app/win32_shell_win32.h"
#include "engine/layout_store.h"
#include "system/config.h"
#include "system/disk_layout_files.h"
#include "system/environment.h"
#include "system/files_win32.h"
#include "system/http_client_win32.h"
#include "system/install_self.h"
#include "system/processes_win32.h"
#include "system/registry_win32.h"
#include "system/uninstall.h"
#include "web/page_bridge_request.h"
#include "web/page_hosts.h"
#include "web/toast_window_win32.h"
#include "win/app_icons.h"
#include "text/utf16.h"
#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"

namespace brimlet {
namespace {

constexpr char kWebViewMissing[] =
    "Brimlet needs Microsoft Edge WebView2, which is part of Windows 11 and most Windows 10 PCs.\n\n"
    "Open the download page?";

// The pages' hosts post what the pages send to the event loop, in order, from whichever thread
// they hear it on.
PageHostSetup page_host_setup(HWND main_window, Win32Api& win32, const std::shared_ptr<EventProxy>& proxy,
                              const StartupArguments& arguments) {
    PageHostSetup setup;
    setup.main_window = main_window;
    setup.icons = [&win32](const std::string& id) { return app_icon_png(win32, id); };
    setup.deliver = [proxy](PageKind kind, std::string text) {
        if (kind == PageKind::Main) proxy->post(PageMessage{std::move(text)});
        else proxy->post(ToastMessage{std::move(text)});
    };
    setup.open_url = [&win32](const std::string& url) { open_url(win32, url); };
    setup.bridge_file = page_bridge_file(arguments.switch_arguments, environment_variable(kPageBridgeVariable));
    return setup;
}

// The runtime is missing or cannot start: one question, and the program ends.
void offer_webview_download(Win32Api& win32) {
    if (show_message_box(kWebViewMissing, true)) open_url(win32, std::string(webview2_download_address()));
}

constexpr std::chrono::milliseconds kPlacementQuitWait{1000};

// For whoever watches the debug output (the quit tests do): none may be left at this point.
void report_owned_threads_at_teardown() {
    std::string line = "Brimlet: owned threads running at teardown: " + std::to_string(owned_threads_running()) + "\n";
    OutputDebugStringA(line.c_str());
}

}  // namespace

int run_program(const ProgramOptions& options) {
    // Before any library is loaded: the search restricted to System32, and the WebView2 loader
    // this executable carries written out and loaded by its full path.
    const WebViewLoader webview_loader = prepare_webview_loader();
    if (!webview_loader.module) OutputDebugStringW(to_wide("Brimlet: " + webview_loader.error + "\n").c_str());
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    // 1. The arguments, the program path included; an activation's are all address.
    const StartupArguments arguments = read_startup_command(process_command_line(), process_arguments());

    Win32Registry registry;
    Win32Files files;
    Win32Processes processes;
    const Installation installation{registry, files, processes, install_paths_from_environment(),
                                    webview_loader.embedded};

    // 2. Removal is looked for before anything else, wherever the executable lives.
    if (arguments.uninstall) {
        uninstall(installation, show_message_box);
        return 0;
    }

    // 3. A copy started from anywhere else installs itself and hands over to the installed one.
    if (install_unless_installed(installation, passed_command_line(arguments), show_message_box)) return 0;

    // 4-5. One instance per user: a later start hands its request over and ends.
    void* instance_mutex = take_instance_mutex_win32(arguments.wait_for_old_instance());
    if (!instance_mutex) {
        hand_over_to_running_instance(arguments.activation_url.value_or("show"));
        return 0;
    }

    // 6. The address scheme, the uninstall entry and a missing shortcut, at every start.
    refresh_registrations(installation);

    // 8. The event loop on this, the main thread; the process becomes DPI-aware here.
    std::unique_ptr<EventLoop> loop = EventLoop::create(instance);
    if (!loop) return 0;
    // Every delayed event and the update timer, on one thread that quitting stops.
    DelayedPosts later(loop->proxy());

    // 13. Hand-overs, display changes and wake-ups arrive here, made this early so that a
    // second start during the slow steps below finds it; what it posts waits for the loop.
    std::unique_ptr<MessageWindow> message_window = MessageWindow::create(instance, loop->proxy());

    // 9-10. The main window, hidden, with its icons (the system's default if the picture fails).
    std::unique_ptr<MainWindow> main_window = MainWindow::create(instance, loop->proxy());
    if (!main_window) return 0;

    // 11. The main window's page: a WebView2 view, else the page bridge when it was asked for.
    Win32ApiImpl win32;
    PageHostSetup page_setup = page_host_setup(main_window->handle(), win32, loop->proxy(), arguments);
    page_setup.webview_loader = webview_loader.module;
    page_setup.webview_loader_error = webview_loader.error;
    page_setup.dev_tools = options.webview_dev_tools;
    // The views are made on the message loop. A main view lost there ends the program as one
    // lost here does, through the quit the tray's item would ask for; the question is asked once
    // the loop has ended, not inside the runtime's callback. A toast view lost there leaves the
    // program without a toast.
    bool main_view_lost = false;
    page_setup.lost = [&main_view_lost, proxy = loop->proxy()](PageKind kind, const std::string&) {
        if (kind == PageKind::Main) {
            main_view_lost = true;
            proxy->post(MenuChoice{"quit"});
        } else {
            proxy->post(ToastViewLost{});
        }
    };
    std::string page_error;
    std::unique_ptr<PageHosts> pages = PageHosts::create(std::move(page_setup), page_error);
    if (!pages) {
        OutputDebugStringW(to_wide("Brimlet: no page host: " + page_error + "\n").c_str());
        offer_webview_download(win32);
        return 0;
    }

    // 12. The toast window and its page; without them the program runs on and every notice goes
    // to the main page.
    std::unique_ptr<Win32ToastWindow> toast_window = Win32ToastWindow::create(instance);
    PageView* toast_page = toast_window ? pages->add_toast_view(toast_window->handle()) : nullptr;

    // 14-15. The three shortcuts (the toast's own comes and goes with its toast); their presses
    // come back through the proxy.
    std::unique_ptr<Shortcuts> shortcuts = Shortcuts::register_shortcuts(instance, loop->proxy());

    // 16. The layouts, and the screens connected now.
    Win32Desktop desktop(win32);
    AppState state;
    DiskLayoutFiles layout_files(default_layouts_path(environment_variable("APPDATA")));
    state.engine = load_store(layout_files, desktop);
    state.install_paths = installation.paths;
    if (toast_page) state.toast = std::make_unique<ToastHost>(*toast_window, *toast_page);
    state.updater = make_updater_state(config_text("updateURL"), config_text("updatePublicKey"),
                                       std::string(program_version()));

    // 17. The application state and the dispatcher over the program's ports.
    Win32Shell shell(instance, *main_window, shortcuts.get(), loop->proxy(), later, win32, instance_mutex);
    ThreadGlideStarter glides(desktop, shell);
    Dispatcher dispatcher(state, shell, pages->main_view(), desktop, layout_files, glides, registry);
    // Checks and downloads on threads of their own, their results back through the proxy.
    ThreadUpdateWorkers update_workers(std::make_shared<WinHttpClient>(), std::make_shared<Win32Files>(),
                                       [proxy = loop->proxy()](AppEvent event) { proxy->post(std::move(event)); });
    dispatcher.attach_updates(update_workers, files, processes);
    // Placement waits on other programs: on workers of its own, one per application, with a
    // desktop they share ownership of.
    PlacementWorkers placements(make_shared_win32_desktop(),
                                [proxy = loop->proxy()](AppEvent event) { proxy->post(std::move(event)); });
    dispatcher.attach_placements(placements);

    // 18. The tray icon with its menu.
    dispatcher.rebuild_tray_menu();

    // 19. The update check: first after 8 s, then every 12 hours.
    later.repeat(kTimerUpdateCheck, kUpdateCheckFirstDelay, kUpdateCheckPeriod);

    // 20. A quiet start (at login, after an update) keeps the window hidden.
    if (!arguments.quiet_start()) dispatcher.show_main_window();

    // 21. Just updated: say so (the page or the toast shows it).
    if (arguments.just_updated())
        dispatcher.run_effects({Notify{"Brimlet updated to " + std::string(program_version()), NoticeKind::Applied}});

    // 22. A "brimlet:" address brings the main window up.
    if (arguments.activation_url) dispatcher.handle_activation_url(*arguments.activation_url);

    // 23. Every event from now on, until the user quits.
    // Quitting takes the tray icon out of the notification area and closes the views while their
    // windows exist, then ends and joins the threads Brimlet started, before the locals they use
    // are destroyed.
    const int exit_code = loop->run([&](const LoopEvent& event) { return handle_loop_event(dispatcher, event); },
                                    [&] {
                                        shell.remove_tray_icon();
                                        pages->close();
                                        glides.stop();
                                        later.stop();
                                        // A worker still inside a call to a frozen program ends
                                        // with the process: it holds what it uses, and quitting
                                        // does not wait for it.
                                        placements.stop(kPlacementQuitWait);
                                    });
    report_owned_threads_at_teardown();
    if (main_view_lost) offer_webview_download(win32);
    return exit_code;
}

}  // namespace brimlet
