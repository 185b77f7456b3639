/*
 * Builds the script that gives a page its window.ipc.postMessage, and places such a script in a
 * page's HTML. Both script builders share one definition of window.ipc and differ in what carries
 * the message: the web view's own channel, or a WebSocket back to the host that served the page.
 */
#include "web/ipc_script.h"

#include <algorithm>
#include <cctype>

namespace brimlet {
namespace {

// Defined as a non-writable, non-configurable property holding a frozen object, so a page can
// neither replace window.ipc nor its postMessage.
std::string define_ipc(std::string_view post_body) {
    // The body is pasted in as code, so it must be statements that read the parameter by its name,
    // text.
    return "Object.defineProperty(window, 'ipc', {value: Object.freeze({postMessage: function (text) { " +
           std::string(post_body) + " }}), writable: false, configurable: false, enumerable: true});";
}

std::size_t find_ascii_nocase(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
        // tolower is undefined for negative values, which bytes above ASCII would be where char is
        // signed.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it == haystack.end() ? std::string_view::npos : std::size_t(it - haystack.begin());
}

// "<head>" or "<head ...>", not "<header>".
std::size_t find_head_tag(std::string_view html) {
    for (std::size_t from = 0;;) {
        std::size_t at = find_ascii_nocase(html.substr(from), "<head");
        if (at == std::string_view::npos) return at;
        // The match was found in a substring, so this turns it back into a position in the whole
        // text.
        at += from;
        // A text that ends right after "<head" gives NUL here, which counts as no tag.
        char next = at + 5 < html.size() ? html[at + 5] : '\0';
        if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r') return at;
        from = at + 5;
    }
}

}  // namespace

std::string webview_ipc_script() {
    return "(function () { 'use strict'; " + define_ipc("window.chrome.webview.postMessage(String(text));") + " })();";
}

std::string bridge_ipc_script(std::string_view view) {
    // Frames posted before the socket opens wait in order and are sent on opening. Their first
    // letter is what Bridge::on_frame switches on. Retries wait 250, 500, 1000 ms and so on up to
    // 10 seconds, and a successful opening resets that. The indirect eval runs the program's
    // scripts in global scope, not inside this closure.
    std::string script = R"JS((function () {
  'use strict';
  var socket = null, waiting = [], saidReady = false, retryMs = 250;
  function send(frame) {
    if (socket && socket.readyState === 1) socket.send(frame); else waiting.push(frame);
  }
  // The program closes the channel on a message over its limit or when the page has fallen
  // behind: connect again, backing off, and say "ready" again so the page is sent its picture.
  function connect(again) {
    socket = new WebSocket('ws://' + location.host + '/ipc/VIEW');
    socket.addEventListener('open', function () {
      retryMs = 250;
      if (again && saidReady) socket.send('m{"action":"ready"}');
      waiting.splice(0).forEach(function (frame) { socket.send(frame); });
    });
    socket.addEventListener('message', function (event) {
      try { (0, eval)(String(event.data)); } catch (e) { /* a failing script is ignored */ }
    });
    socket.addEventListener('close', function () {
      setTimeout(function () { connect(true); }, retryMs);
      retryMs = Math.min(retryMs * 2, 10000);
    });
  }
  function post(text) {
    if (!saidReady) {
      try { saidReady = JSON.parse(text).action === 'ready'; } catch (e) { /* not a message */ }
    }
    send('m' + text);
  }
  connect(false);
  IPC
  // Links that leave the page's host, or ask for a window, go to the program, as in a web view.
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0) return;
    var link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link) return;
    var toWindow = link.target && link.target !== '_self';
    if (!toWindow && link.href.indexOf(location.origin + '/') === 0) return;
    event.preventDefault();
    send((toWindow ? 'w' : 'n') + link.href);
  });
  window.open = function (url) {
    send('w' + new URL(String(url === undefined ? '' : url), location.href).href);
    return null;
  };
})();
)JS";
    // Both markers must stay in the template, since replace throws when find returns npos. The
    // search is case-sensitive, so the lower-case "/ipc/" in the path is not taken for the second
    // marker.
    script.replace(script.find("VIEW"), 4, view);
    script.replace(script.find("IPC"), 3, define_ipc("post(String(text));"));
    return script;
}

std::string with_script(std::string_view html, std::string_view script) {
    // The script is not escaped, so a "</script>" inside it would end the element early.
    std::string element = "<script>" + std::string(script) + "</script>";
    std::size_t at = 0;
    if (std::size_t head = find_head_tag(html); head != std::string_view::npos) {
        std::size_t close = html.find('>', head);
        // Right after the opening tag, so the script runs before the page's own scripts in the
        // head.
        at = close == std::string_view::npos ? html.size() : close + 1;
    } else if (find_ascii_nocase(html.substr(0, 9), "<!doctype") == 0) {
        // Without a head tag the script goes after the doctype, because anything but the doctype
        // first would put the browser in quirks mode. With neither, it goes at the very start.
        std::size_t close = html.find('>');
        at = close == std::string_view::npos ? html.size() : close + 1;
    }
    std::string out;
    out.reserve(html.size() + element.size());
    out.append(html.substr(0, at)).append(element).append(html.substr(at));
    return out;
}

}  // namespace brimlet
