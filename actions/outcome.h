// What an action did, told to its caller: done, cancelled, or failed, with
// each failure in the words the user was shown. The window and the command
// line decide from it what to show next and how to end; neither infers it
// from the messages that appeared.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quelm::actions {

// One failure: the message as shown and the failure's own text behind it.
struct Failure {
    std::string subject;  // the entry's name, or the path of the file concerned
    std::string message;  // "Error saving image block hull"
    std::string cause;    // the system's or the format's reason; may be empty
    // A failure of one entry that the action went past: the command line
    // shows it at once, the windows show all of them in one box at the end.
    bool ofOneEntry = false;
    bool operator==(const Failure&) const = default;
};

enum class Ending {
    Done,       // the action ran to its end; single entries may still have failed
    Cancelled,  // the user cancelled a question; nothing was done
    Stopped,    // the user stopped it in its progress; what it wrote before stays
    Failed,     // the action stopped on its last failure
};

struct Outcome {
    Ending ending = Ending::Done;
    // Every failure, in the order shown: failed entries that the action went
    // past, then, when it stopped, the failure that stopped it.
    std::vector<Failure> failures;
    // Things worth knowing that went wrong nowhere, each a whole sentence.
    std::vector<std::string> notes;
    // What the action made, one sentence for the windows' status line
    // ("Unpacked 5 entries into /mods/tanks"); empty when it made nothing.
    std::string made;

    bool Succeeded() const { return ending != Ending::Failed && failures.empty(); }
    // Goes on with what a later step did: its ending, and its failures and
    // notes after these.
    void Continue(Outcome next) {
        ending = next.ending;
        for (Failure& failure : next.failures) failures.push_back(std::move(failure));
        for (std::string& note : next.notes) notes.push_back(std::move(note));
        made = std::move(next.made);
    }

    static Outcome Cancelled() {
        Outcome outcome;
        outcome.ending = Ending::Cancelled;
        return outcome;
    }
};

}  // namespace quelm::actions
