#pragma once

// Which view of the account screens shows.
enum class AccountStatus { Registration = 0, Login = 1, ForgotPassword = 2, Registered = 3 };
