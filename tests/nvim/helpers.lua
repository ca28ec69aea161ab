-- Shared steps of the headless Neovim tests: open a file with the plug-in attached, wait for
-- the server, check, and leave with an exit status (0 pass, 1 fail, 77 skipped).
local T = {}

T.source = assert(os.getenv("WF_SOURCE_DIR"), "WF_SOURCE_DIR is not set")
T.scratch = assert(os.getenv("WF_SCRATCH"), "WF_SCRATCH is not set")
T.wayfinder = assert(os.getenv("WF_WAYFINDER"), "WF_WAYFINDER is not set")
T.inventory = T.source .. "/samples/Inventory"

vim.cmd("runtime plugin/wayfinder.lua")
require("wayfinder").setup({ cmd = { T.wayfinder, "lsp" } })

local servers = {} -- pids of the servers the test started

function T.fail(message, ...)
  error(string.format(message, ...), 2)
end

function T.eq(actual, expected, what)
  if not vim.deep_equal(actual, expected) then
    T.fail("%s: expected %s, got %s", what, vim.inspect(expected), vim.inspect(actual))
  end
end

function T.wait(ms, condition, what)
  if not vim.wait(ms, condition, 20) then T.fail("timed out after %d ms waiting for %s", ms, what) end
end

function T.skip(reason)
  error({ skip = reason })
end

-- Copies a file into the scratch folder, so that a test may change it freely.
function T.copy(path)
  local target = T.scratch .. "/" .. vim.fn.fnamemodify(path, ":t")
  vim.fn.writefile(vim.fn.readfile(path, "b"), target, "b")
  return target
end

-- Opens a file and returns its buffer and the wayfinder client once it is initialized.
function T.open(path)
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  local bufnr = vim.api.nvim_get_current_buf()
  local client
  T.wait(10000, function()
    client = require("wayfinder").client(bufnr)
    return client ~= nil
  end, "the wayfinder server to attach to " .. path)
  servers[client.rpc.pid] = true
  vim.fn.writefile({ tostring(client.rpc.pid) }, T.scratch .. "/server.pids", "a")
  return bufnr, client
end

-- A request answered within the time limit; fails on an error answer.
function T.request(client, method, params, bufnr)
  local answer, err = client.request_sync(method, params, 10000, bufnr)
  if not answer then T.fail("%s: no answer (%s)", method, tostring(err)) end
  if answer.err then T.fail("%s: %s", method, vim.inspect(answer.err)) end
  return answer.result
end

function T.buffer_text(bufnr)
  return table.concat(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false), "\n")
end

-- The first line (1-based) of a buffer that holds the text, or nil.
function T.find_line(bufnr, text)
  for i, line in ipairs(vim.api.nvim_buf_get_lines(bufnr, 0, -1, false)) do
    if line:find(text, 1, true) then return i end
  end
end

local function alive(pid)
  return vim.loop.kill(pid, 0) == 0
end

-- Stops every client and waits until their servers have exited.
local function stop_servers()
  vim.lsp.stop_client(vim.lsp.get_active_clients())
  local ok = vim.wait(5000, function()
    for pid in pairs(servers) do
      if alive(pid) then return false end
    end
    return true
  end, 20)
  if not ok then
    for pid in pairs(servers) do if alive(pid) then vim.loop.kill(pid, 9) end end
    return "the server did not exit after shutdown"
  end
end

-- Runs the test body and ends Neovim with its result.
function T.run(body)
  local ok, err = xpcall(body, function(e)
    return type(e) == "table" and e or debug.traceback(tostring(e), 2)
  end)
  local stop_error = stop_servers()
  if not ok and type(err) == "table" and err.skip then
    io.stdout:write("SKIPPED: " .. err.skip .. "\n")
    vim.cmd("cquit 77")
  elseif not ok or stop_error then
    io.stderr:write("FAIL: " .. tostring(err or stop_error) .. "\n")
    vim.cmd("cquit 1")
  else
    io.stdout:write("\nPASS\n")
    vim.cmd("qall!")
  end
end

return T
