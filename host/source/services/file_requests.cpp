/*
 * Answers file requests from a scripted queue instead of a dialog. choose and cancel append
 * answers, and each valid request takes the front one. A chosen path's folder, name and full path
 * are written into the caller's buffers. Every request, valid or not, is logged as a
 * FileRequestRecord. When the queue is empty, an optional callback gets the chance to set the
 * answer.
 */
#include "host/services/file_requests.h"

#include <algorithm>
#include <cstring>

#include "host/services/scene_services.h"

namespace host {
namespace {

int fileRequest(int version, LWFileReqLocal *request) {
  return SceneServices::instance().fileRequests().request(version, request);
}

std::string textOf(const char *text) {
  return text ? text : "";
}

// Copies at most `size` - 1 bytes and a terminator.
void fill(char *buffer, int size, const std::string &text) {
  // The caller must ensure size is at least 1; usable requires bufLen of 2 or more. For example,
  // size 4 and "abcdef" leaves "abc" and a terminator.
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t length = std::min(room, text.size());
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// The folder and the name of a full path; either separator counts.
std::pair<std::string, std::string> split(const std::string &full) {
  const std::size_t at = full.find_last_of("\\/");
  // With no separator the folder is empty and the whole text is the name; "C:\\a/b.txt" splits
  // into "C:\\a" and "b.txt".
  if (at == std::string::npos) return {"", full};
  return {full.substr(0, at), full.substr(at + 1)};
}

bool usable(const LWFileReqLocal *request) {
  return request->path && request->baseName && request->fullName && request->bufLen >= 2;
}

}  // namespace

LWFileReqFunc *FileRequests::function() {
  return &fileRequest;
}

void FileRequests::choose(std::string fullPath) {
  std::lock_guard lock(mutex_);
  script_.emplace_back(std::move(fullPath));
}

void FileRequests::cancel() {
  std::lock_guard lock(mutex_);
  // A nullopt entry answers its request as cancelled.
  script_.emplace_back(std::nullopt);
}

std::size_t FileRequests::pendingAnswers() const {
  std::lock_guard lock(mutex_);
  return script_.size();
}

int FileRequests::request(int version, LWFileReqLocal *request) {
  std::lock_guard lock(mutex_);
  FileRequestRecord &record = records_.emplace_back();
  record.version = version;
  if (!request || version != LWFILEREQ_VERSION || !usable(request)) {
    // An invalid request returns 1 and leaves the caller's buffers and result untouched.
    record.returned = 1;
    return 1;
  }
  record.reqType = request->reqType;
  record.title = textOf(request->title);
  record.fileType = textOf(request->fileType);
  record.path = textOf(request->path);
  record.baseName = textOf(request->baseName);
  // result is cleared first, so a cancelled or unanswered request reports 0 while the call itself
  // still returns 0.
  request->result = 0;
  if (!script_.empty()) {
    record.chosen = script_.front();
    script_.pop_front();
  } else if (unanswered_) {
    // The callback runs while the mutex is held, and it answers the request by setting
    // record.chosen.
    unanswered_(record);
  }
  if (record.chosen) {
    const auto [folder, name] = split(*record.chosen);
    fill(request->path, request->bufLen, folder);
    fill(request->baseName, request->bufLen, name);
    // All three buffers are filled using the single bufLen, so each must hold at least that many
    // bytes.
    fill(request->fullName, request->bufLen, *record.chosen);
    request->result = 1;
  }
  return 0;
}

void FileRequests::reportUnanswered(std::function<void(const FileRequestRecord &)> report) {
  std::lock_guard lock(mutex_);
  unanswered_ = std::move(report);
}

std::vector<FileRequestRecord> FileRequests::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void FileRequests::clear() {
  std::lock_guard lock(mutex_);
  // Clearing leaves the unanswered-request callback in place.
  script_.clear();
  records_.clear();
}

}  // namespace host
