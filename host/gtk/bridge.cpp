#include "gtk/bridge.hpp"

#include <jsc/jsc.h>

#include <deque>
#include <memory>

#include "core/json_text.hpp"
#include "gtk/scheme.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

// Runs at document start in our own top frame only. It keeps the token in a
// closure and gives the page a frozen object to call the host with. Foreign
// frames get neither the script nor the token.
constexpr const char* kBridgeScript = R"JS((() => {
  const token = __TOKEN__;
  const label = __LABEL__;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillora;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const listeners = new Map();
  let nextId = 1;
  const bridge = {
    label,
    invoke(cmd, args) {
      return post({ token, cmd: String(cmd), args: args === undefined ? {} : args })
        .then((text) => JSON.parse(text));
    },
    // Listeners live in the page; the host is told of them so that it knows
    // when a window is ready for an event (a file to open, a close request).
    listen(event, handler) {
      const id = nextId++;
      const name = String(event);
      listeners.set(id, { event: name, handler });
      post({ token, cmd: 'plugin:event|listen', args: { event: name, handler: id } }).catch(() => {});
      return id;
    },
    unlisten(id) {
      const entry = listeners.get(id);
      if (!entry) return;
      listeners.delete(id);
      post({ token, cmd: 'plugin:event|unlisten', args: { event: entry.event, handler: id } }).catch(() => {});
    },
    __deliver(event, payloadJson, source) {
      const payload = JSON.parse(payloadJson);
      for (const entry of Array.from(listeners.values())) {
        if (entry.event !== event) continue;
        try { entry.handler(payload, source); } catch (err) { console.error(err); }
      }
    },
  };
  Object.defineProperty(window, '__quilloraBridge', { value: Object.freeze(bridge) });
})();)JS";

// Replies to callers that failed the token check are held unanswered (a
// bounded number per window), so a foreign frame learns nothing, not even
// that a host exists.
constexpr std::size_t kHeldRepliesMax = 64;

struct WindowBridge {
  Shell* shell;
  std::string label;
  std::deque<WebKitScriptMessageReply*> held;

  ~WindowBridge() {
    for (auto* r : held) webkit_script_message_reply_unref(r);
  }
};

std::string replace_all(std::string text, std::string_view from, const std::string& to) {
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

bool same_token(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Answers a page's call with the envelope text; safe from any thread.
struct PendingAnswer {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string envelope;
};

void send_on_main(PendingAnswer* answer) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* a = static_cast<PendingAnswer*>(data);
        JSCValue* value = jsc_value_new_string(a->context, a->envelope.c_str());
        webkit_script_message_reply_return_value(a->reply, value);
        g_object_unref(value);
        return G_SOURCE_REMOVE;
      },
      answer,
      [](gpointer data) {
        auto* a = static_cast<PendingAnswer*>(data);
        webkit_script_message_reply_unref(a->reply);
        g_object_unref(a->context);
        delete a;
      });
}

// The message's "token" member, read from the value itself; "" when there is
// none or it is not text.
std::string token_of(JSCValue* value) {
  if (!jsc_value_is_object(value)) return {};
  JSCValue* token = jsc_value_object_get_property(value, "token");
  std::string text;
  if (token && jsc_value_is_string(token)) {
    char* chars = jsc_value_to_string(token);
    if (chars) text = chars;
    g_free(chars);
  }
  if (token) g_object_unref(token);
  return text;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* wb = static_cast<WindowBridge*>(data);
  // Read tolerantly: text with half a surrogate pair is still our page's call.
  char* json_text = jsc_value_to_json(value, 0);
  nlohmann::json message = parse_page_json(json_text ? json_text : "null");
  g_free(json_text);

  // The token is checked on the value itself, so a call whose arguments
  // cannot be read is still known as ours and answered.
  const bool trusted = same_token(token_of(value), wb->shell->bridge_token());
  if (!trusted) {
    wb->held.push_back(webkit_script_message_reply_ref(reply));
    if (wb->held.size() > kHeldRepliesMax) {
      webkit_script_message_reply_unref(wb->held.front());
      wb->held.pop_front();
    }
    return TRUE;
  }

  auto* ctx = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  auto sink = [reply, ctx](bool ok, nlohmann::json v) {
    nlohmann::json envelope = ok ? nlohmann::json{{"ok", true}, {"value", std::move(v)}}
                                 : nlohmann::json{{"ok", false}, {"error", std::move(v)}};
    send_on_main(new PendingAnswer{reply, ctx, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
  };
  if (!message.is_object()) {
    // Arguments that have no JSON form (a cycle, a value JSON cannot hold).
    Reply(std::move(sink)).reject("invalid args: the call's arguments cannot be read as JSON");
    return TRUE;
  }
  Request request;
  const auto cmd = message.find("cmd");
  request.name = cmd != message.end() && cmd->is_string() ? cmd->get<std::string>() : std::string();
  request.args = message.contains("args") ? message["args"] : nlohmann::json::object();
  request.window_label = wb->label;
  request.reply = std::make_shared<Reply>(std::move(sink));
  auto reply_of_request = request.reply;
  try {
    wb->shell->dispatch(wb->label, std::move(request));
  } catch (const std::exception& e) {
    // A malformed argument that slipped past a check must not end the program.
    reply_of_request->reject(e.what());
  }
  return TRUE;
}

}  // namespace

std::string new_bridge_token() {
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char hex[17];
    g_snprintf(hex, sizeof hex, "%08x%08x", g_random_int(), g_random_int());
    token += hex;
  }
  return token;
}

void attach_bridge(Shell& shell, WebKitUserContentManager* manager, const std::string& label) {
  std::string source = replace_all(kBridgeScript, "__TOKEN__", nlohmann::json(shell.bridge_token()).dump());
  source = replace_all(source, "__LABEL__", nlohmann::json(label).dump());
  const std::string allow = std::string(kAppOrigin) + "/*";
  const gchar* allow_list[] = {allow.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler, nullptr);
  auto* wb = new WindowBridge{&shell, label, {}};
  g_signal_connect_data(manager, "script-message-with-reply-received::quillora", G_CALLBACK(on_message), wb,
                        [](gpointer data, GClosure*) { delete static_cast<WindowBridge*>(data); },
                        GConnectFlags(0));
}

void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json,
                   const std::string& source) {
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert(&dict, "eventName", "s", event.c_str());
  g_variant_dict_insert(&dict, "payloadJson", "s", payload_json.c_str());
  g_variant_dict_insert(&dict, "source", "s", source.c_str());
  GVariant* args = g_variant_dict_end(&dict);
  webkit_web_view_call_async_javascript_function(
      view, "if (window.__quilloraBridge) window.__quilloraBridge.__deliver(eventName, payloadJson, source);", -1,
      args, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace quillora
