#pragma once
// One connection to the print service the environment names now (the library otherwise keeps
// the first server it was told of for the life of the thread), shared by the job submission
// and the question about a noted job. Every wait for the service ends after the answer limit
// (kPrintServiceAnswerSeconds); the connection then counts as silent and each later request on
// it fails at once. A service that went silent is taken as silent, without asking again, for
// one limit's length: a window that names the printer after every event would otherwise wait
// out the limit at each one.

#include <cups/cups.h>

#include <string>

namespace rt {

// The address the service knows a queue by in a request ("printer-uri").
std::string printerUri(const std::string& queue);

class PrintServiceConnection {
  public:
    PrintServiceConnection();
    ~PrintServiceConnection();
    PrintServiceConnection(const PrintServiceConnection&) = delete;
    PrintServiceConnection& operator=(const PrintServiceConnection&) = delete;

    // Null when the service could not be reached, or is taken as silent.
    http_t* http() const { return http_; }
    // The service took the connection but let a request's time run out.
    bool silent() const { return silent_; }
    std::string silence() const { return "the print service at " + server_ + " does not answer"; }

  private:
    static int noAnswer(http_t* http, void* self);

    int limit_;
    std::string server_;
    http_t* http_ = nullptr;
    bool silent_ = false;
};

}  // namespace rt
