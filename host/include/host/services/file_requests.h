// "File Request 2": the host's file dialog, answered from a script instead of
// a user, with a log of every request.
#ifndef HOST_SERVICES_FILE_REQUESTS_H
#define HOST_SERVICES_FILE_REQUESTS_H

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <lwsdk/files.h>

namespace host {

// One request as the module made it, and how it was answered.
struct FileRequestRecord {
  int version = 0;
  int reqType = 0;
  std::string title;
  std::string fileType;
  std::string path;      // the starting folder the module gave
  std::string baseName;  // the starting name the module gave
  // The full path handed back; absent when the request was cancelled or
  // refused (a bad version or record).
  std::optional<std::string> chosen;
  int returned = 0;  // what the function returned
};

// The script: a queue of answers, each a chosen path or a cancel, used one
// per request. An empty script cancels: a run without a user picks nothing.
class FileRequests {
 public:
  // The static "File Request 2" function, acting on the process-wide host's
  // script and log (SceneServices::instance().fileRequests()).
  static LWFileReqFunc *function();

  // Queues the next answer: the user picks `fullPath`.
  void choose(std::string fullPath);
  // Queues the next answer: the user cancels.
  void cancel();
  std::size_t pendingAnswers() const;
  // From now on a request with no queued answer is handed to `report`
  // before it is cancelled. Null: no reports.
  void reportUnanswered(std::function<void(const FileRequestRecord &)> report);

  // What the function does: logs the request and answers it from the script.
  // Returns 0 when the request was answered, 1 for a null request, another
  // version than LWFILEREQ_VERSION or missing buffers (nothing is used from
  // the script then).
  int request(int version, LWFileReqLocal *request);

  std::vector<FileRequestRecord> records() const;
  // Empties the script and the log.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::optional<std::string>> script_;
  std::vector<FileRequestRecord> records_;
  std::function<void(const FileRequestRecord &)> unanswered_;
};

}  // namespace host

#endif
