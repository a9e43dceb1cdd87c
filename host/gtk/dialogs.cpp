/*
 * Shows GTK's file choosers and message boxes and hands the user's choice to a callback as JSON.
 * Each entry point first tries a scripted answer and returns if one was given; otherwise it reads
 * its options, builds the dialog and shows it without waiting. The callback moves into a heap
 * object tied to the dialog's "response" handler, so it outlives the call and is freed together
 * with that handler. Open and save share one routine for showing and answering, while the message
 * box carries its own.
 */
#include "gtk/dialogs.hpp"

#include <cctype>

#include "core/scripted_answers.hpp"
#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

using nlohmann::json;

// A scripted answer in the test build; false when the real dialog must show.
bool answered_by_script(const char* kind, const json& options, const json& when_unscripted, const DialogAnswer& done) {
  auto folder = test_hooks::path(test_hooks::kDialogs);
  // Nothing has been called at this point, so the caller still holds an unused `done` to give to
  // the real dialog.
  if (!folder) return false;
  // The callback runs here, before the ask function returns, while a real dialog calls it later
  // from the event loop; callers must cope with both orders. A request without a scripted answer
  // gets `when_unscripted`: null for the choosers, the dismissing button for a message box.
  done(take_scripted_answer(*folder, kind, options).value_or(when_unscripted));
  return true;
}

// "md" → "*.[mM][dD]": file filters match names case-insensitively.
std::string any_case_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    // The <cctype> functions need a value in the range of unsigned char, and a plain char taken
    // from UTF-8 text can be negative.
    auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // These characters have a meaning in a glob, so each goes into a bracket class to stand for
      // itself: "a*b" gives "*.[aA][*][bB]".
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      // Digits, dots and the like have no case and stay as they are: "mp3" gives "*.[mM][pP]3".
      pattern += c;
    }
  }
  return pattern;
}

// A missing key, a value of another type and options that are no object all give the fallback, so
// {"title": 5} reads as "" and nothing throws. A string that is present but empty is returned as
// it is.
std::string text_option(const json& options, const char* key, const char* fallback = "") {
  if (!options.is_object()) return fallback;
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Filters as the page gives them, [{name, extensions: [...]}]; entries of
// another shape are passed over.
void add_filters(GtkFileChooser* chooser, const json& options) {
  auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return;
  for (const auto& f : *filters) {
    if (!f.is_object()) continue;
    auto extensions = f.find("extensions");
    if (extensions == f.end() || !extensions->is_array()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_option(f, "name").c_str());
    for (const auto& ext : *extensions) {
      if (ext.is_string()) gtk_file_filter_add_pattern(filter, any_case_pattern(ext.get<std::string>()).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Only a JSON true counts: 1, "true" and a missing key all read as false.
bool flag_option(const json& options, const char* key) {
  if (!options.is_object()) return false;
  auto it = options.find(key);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

// What the response handler needs once `run_chooser` has returned; the signal connection owns it.
struct ChooserState {
  DialogAnswer done;
  bool multiple;
};

void run_chooser(GtkFileChooserNative* native, bool multiple, DialogAnswer done) {
  g_signal_connect_data(
      native, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        auto* state = static_cast<ChooserState*>(data);
        // Stays null when the user cancels or closes the dialog.
        json answer = nullptr;
        if (response == GTK_RESPONSE_ACCEPT) {
          GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
          json paths = json::array();
          // Each name is copied into a JSON string, so the list and its strings can be freed right
          // after the loop.
          for (GSList* f = files; f; f = f->next) paths.push_back(static_cast<char*>(f->data));
          g_slist_free_full(files, g_free);
          // With `multiple`, one chosen file still comes as a list, ["/a/b.md"]; without it the
          // answer is the bare path "/a/b.md".
          if (state->multiple) {
            answer = paths;
          } else if (!paths.empty()) {
            answer = paths.front();
          }
        }
        // The answer goes out before the dialog is released, because the state is freed with the
        // handler when the dialog goes away.
        state->done(std::move(answer));
        g_object_unref(dialog);  // the reference taken when it was shown
      }),
      new ChooserState{std::move(done), multiple},
      +[](gpointer data, GClosure*) { delete static_cast<ChooserState*>(data); }, GConnectFlags(0));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

}  // namespace

void ask_open(GtkWindow* parent, const json& options, DialogAnswer done) {
  const bool multiple = flag_option(options, "multiple");
  if (answered_by_script("open", options, nullptr, done)) return;
  const bool folder = flag_option(options, "directory");
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      text_option(options, "title").c_str(), parent,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  // Keeps the choice to local files, which have the file names that the response handler asks for.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  add_filters(chooser, options);
  const std::string start = text_option(options, "defaultPath");
  if (!start.empty()) {
    // A folder is opened as the starting place; any other path is taken as a file to preselect in
    // its own folder.
    if (g_file_test(start.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, start.c_str());
    } else {
      gtk_file_chooser_set_filename(chooser, start.c_str());
    }
  }
  run_chooser(native, multiple, std::move(done));
}

void ask_save(GtkWindow* parent, const json& options, DialogAnswer done) {
  if (answered_by_script("save", options, nullptr, done)) return;
  GtkFileChooserNative* native = gtk_file_chooser_native_new(text_option(options, "title").c_str(), parent,
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  add_filters(chooser, options);
  // A whole path starts in its folder; a bare name (a document never saved
  // anywhere) in the home folder rather than the program's working folder.
  const std::string start = text_option(options, "defaultPath");
  // "/home/a/note.md" starts in "/home/a" with the name "note.md". "drafts/note.md" is relative,
  // so it starts in the home folder, also with "note.md".
  const bool absolute = g_path_is_absolute(start.c_str());
  gchar* folder = absolute ? g_path_get_dirname(start.c_str()) : g_strdup(g_get_home_dir());
  gtk_file_chooser_set_current_folder(chooser, folder);
  g_free(folder);
  // For an empty path g_path_get_basename returns ".", which would then be suggested as the file's
  // name.
  if (!start.empty()) {
    gchar* name = g_path_get_basename(start.c_str());
    gtk_file_chooser_set_current_name(chooser, name);
    g_free(name);
  }
  run_chooser(native, false, std::move(done));
}

void ask_message(GtkWindow* parent, const json& options, DialogAnswer done) {
  const std::string buttons = text_option(options, "buttons", "Ok");
  // The answer for a box closed without a button, chosen to match the button set: "YesNo" gives
  // "No". It is worked out before the script check because it also serves as the answer there when
  // none is scripted.
  const char* dismissed = buttons == "YesNo" ? "No" : buttons == "OkCancel" ? "Cancel" : "Ok";
  if (answered_by_script("message", options, dismissed, done)) return;

  const std::string kind = text_option(options, "kind", "info");
  GtkMessageType type = kind == "error" ? GTK_MESSAGE_ERROR : kind == "warning" ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
  GtkButtonsType set = buttons == "YesNo" ? GTK_BUTTONS_YES_NO : buttons == "OkCancel" ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK;
  // The text is passed through "%s" so that a percent sign in the message is shown and not read as
  // a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, set, "%s",
                                             text_option(options, "message").c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text_option(options, "title").c_str());
  struct State {
    DialogAnswer done;
    std::string dismissed;
  };
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
        auto* state = static_cast<State*>(data);
        // Escape or the window's close button gives a response that is none of these four, and so
        // ends in the stored `dismissed`.
        const char* answer = response == GTK_RESPONSE_YES      ? "Yes"
                             : response == GTK_RESPONSE_NO     ? "No"
                             : response == GTK_RESPONSE_OK     ? "Ok"
                             : response == GTK_RESPONSE_CANCEL ? "Cancel"
                                                               : state->dismissed.c_str();
        state->done(answer);
        // Destroying the dialog drops its handlers and with them the state, so this comes after
        // the last use of `state`.
        gtk_widget_destroy(GTK_WIDGET(d));
      }),
      new State{std::move(done), dismissed}, +[](gpointer data, GClosure*) { delete static_cast<State*>(data); },
      GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace quillora
