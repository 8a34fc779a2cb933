/*
 * Runs each accepted request as a blocking curl transfer on its own thread and keeps its job in
 * `jobs_` until poll() or the destructor takes it. The worker fills a local response, then stores
 * it and sets `finished` under the mutex, which is the only hand-over between threads. poll()
 * removes finished jobs under the same mutex, then joins and calls back without it. `cancel_`
 * reaches running transfers through curl's progress callback.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <fmt/format.h>

#include "platform/net/url.h"

namespace quarn {

// The worker holds a reference to its job, so jobs live behind unique_ptr: their addresses stay
// put while `jobs_` grows or is reordered.
struct HttpClient::Job {
  HttpRequest request;
  Callback done;
  HttpResponse response;
  std::thread thread;
  bool finished = false;  // guarded by the client's mutex
};

namespace {

void init_curl_once() {
  // A local static is initialised once even when several threads construct clients at the same
  // time.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

// The reply body as it arrives, refused once it would pass the cap.
struct BodySink {
  std::string& body;
  bool over_cap = false;
};

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  // Subtracting cannot overflow, as the stored body never passes the cap. With 8388600 bytes held,
  // 8 more fit and 9 are refused.
  if (bytes > HttpClient::kMaxBodyBytes - sink.body.size()) {
    sink.over_cap = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  sink.body.append(data, bytes);
  return bytes;
}

// A non-zero result makes curl abort the transfer.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

HttpClient::HttpClient() { init_curl_once(); }

// The flag is set first so the joins need not wait for full transfers. Joining happens outside the
// lock because run() needs it to finish. Callbacks not yet delivered are dropped.
HttpClient::~HttpClient() {
  cancel_ = true;
  std::vector<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  for (auto& job : jobs) {
    if (job->thread.joinable()) job->thread.join();
  }
}

void HttpClient::request(HttpRequest request, Callback done) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->done = std::move(done);
  const auto url = parse_url(job->request.url);
  const bool allowed = url && (url->scheme == "https" || (url->scheme == "http" && is_loopback_host(url->host)));
  // Held while the thread starts, so even a very quick run() cannot publish its result before the
  // job is in the list.
  std::lock_guard lock(mutex_);
  if (!allowed) {
    job->response.start_error = EINVAL;
    // No thread is started; the job is simply ready for the next poll().
    job->finished = true;
  } else {
    job->response.started = true;
    Job& ref = *job;
    job->thread = std::thread([this, &ref] { run(ref); });
  }
  jobs_.push_back(std::move(job));
}

void HttpClient::run(Job& job) {
  HttpResponse response;
  response.started = true;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.started = false;
    response.start_error = ENOMEM;
  } else {
    const HttpRequest& r = job.request;
    const std::string method = upper(r.method);
    curl_slist* headers = nullptr;
    for (const auto& h : r.headers) headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The scheme and host check covers the first URL only, so redirects are not followed and a 3xx
    // status goes back to the caller.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Curl takes 0 as no timeout at all, so zero and negative values become 1 ms; 25.0 becomes
    // 25000.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.001, r.timeout_s) * 1000.0));
    BodySink sink{response.body};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Refuses at once a reply whose announced length is past the cap.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    // Curl calls the progress function only when this is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
    curl_blob ca{};
    if (!trusted_pem_.empty()) {
      ca.data = const_cast<char*>(trusted_pem_.data());
      ca.len = trusted_pem_.size();
      ca.flags = CURL_BLOB_COPY;
      curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    }
    if (method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE") {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
      // A DELETE without a body sends none, while the other three send even an empty one. The
      // explicit size lets a body contain zero bytes.
      if (method != "DELETE" || !r.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      }
    } else {
      // Any other method name is sent as GET.
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    // Concerns the transport alone: a 404 reply is completed, with status 404.
    response.completed = code == CURLE_OK;
    // Tested before the general case, since a refusal by append_body would otherwise show up as a
    // plain write error. The partial body is dropped.
    if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
      response.body.clear();
      response.body.shrink_to_fit();
      response.error = fmt::format("响应内容超过 {} MiB 上限", kMaxBodyBytes >> 20);
    } else if (code != CURLE_OK) {
      response.error = curl_easy_strerror(code);
    }
    // Curl does not copy the header list, so it can be freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
  }
  std::lock_guard lock(mutex_);
  job.response = std::move(response);
  job.finished = true;
}

int HttpClient::poll() {
  std::vector<std::unique_ptr<Job>> finished;
  {
    std::lock_guard lock(mutex_);
    auto split = std::stable_partition(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->finished; });
    std::move(split, jobs_.end(), std::back_inserter(finished));
    jobs_.erase(split, jobs_.end());
  }
  // Runs without the lock, so a callback may call request() or in_flight() without deadlock.
  for (auto& job : finished) {
    if (job->thread.joinable()) job->thread.join();
    if (job->done) job->done(std::move(job->response));
  }
  return static_cast<int>(finished.size());
}

// Finished requests that poll() has not yet taken are counted too.
std::size_t HttpClient::in_flight() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace quarn
